// Application start, the message loop and the "process pending messages" pump.
#pragma once

#include <windows.h>

#include <string>

namespace win {

class Form;

class Application {
 public:
  // Common controls, COM for the shell dialogs; safe to call more than once.
  static void Initialize();
  static void SetTitle(const std::string& title);
  static const std::string& Title();
  // The full path of the program file.
  static std::string ExeName();

  // Shows the main form and runs the message loop until it closes.
  static void Run(Form& main_form);
  // Dispatches every message already waiting, then returns.
  static void ProcessMessages();
  // Ends the message loop (a search that pumps sees it and unwinds).
  static void Terminate();
  static bool Terminated();
  static Form* MainForm();

  // The forms whose keyboard messages get dialog navigation (Tab, Enter).
  static void RegisterForm(HWND hwnd);
  static void UnregisterForm(HWND hwnd);

 private:
  static void Dispatch(MSG& msg);
};

}  // namespace win
