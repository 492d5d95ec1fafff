// What the window tests share: a scratch folder tree with archives, answers
// for the message boxes and the folder browser, and readers of the controls.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "finder/form1.h"
#include "win32_scratch_folder.h"

namespace varnel_test {

using test_support::ScratchFolder;

std::string FixturePath(const std::string& relative);   // below tests/fixtures
std::string SharedFixturePath(const std::string& relative);
bool FileExists(const std::string& path);
std::string ReadFile(const std::string& path);

// Message boxes and the shell answered in the test, with what they were asked.
struct Answers {
  std::vector<std::string> messages;        // message box texts, in order
  std::vector<std::string> captions;
  std::vector<std::string> browse_titles;
  std::vector<std::string> browse_initials;
  std::string browse_result;                // what the folder browser returns
  std::vector<std::string> verbs;           // "verb|path"
};
// Installs the hooks for the lifetime of the object.
class HookedShell {
 public:
  HookedShell();
  ~HookedShell();
  Answers answers;
};

// A row of the list read back through the list-view messages.
struct Row {
  std::string name, size, date, archive;
};
// Rows hold names: read wide, given in path form; status panels and window
// texts are Windows-1251 text.
std::vector<Row> ReadRows(HWND list_view);
std::string ListItemText(HWND list_view, int row, int column);
std::string WindowText(HWND hwnd);
std::string StatusText(HWND status_bar, int panel);
// A value of the [SET] section of `ini` as the system's profile functions
// read it, in path form (the file name may hold any letter).
std::string IniValue(const std::string& ini, const char* key);

// While it lives, runs `action` once, the first time `target` is sent
// `message`: the tests press Stop or close the window in the middle of a
// search by posting the click from there, as a user's click would arrive.
class MessageTrigger {
 public:
  using Filter = std::function<bool(WPARAM, LPARAM)>;
  MessageTrigger(HWND target, UINT message, std::function<void()> action, Filter filter = {});
  ~MessageTrigger();
  bool Fired() const { return fired_; }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wparam, LPARAM lparam);
  HWND target_;
  UINT message_;
  std::function<void()> action_;
  Filter filter_;
  bool fired_ = false;
  HHOOK hook_ = nullptr;
};

// Posts the click of a button of the form, as the mouse would.
void PostClick(const win::Form& form, const win::Button& button);

std::string W(const char* utf8);
// A path or name written in the test's source, in path form.
std::string P(const char* utf8);

// Searches `tree` (ending in "\") for `mask`, selects the one row of `entry`
// in the archive `tree` + `archive` (a failure when there is not exactly
// one), extracts it into a new folder of `scratch` named after the archive
// and returns that folder; the messages shown stay in shell.answers.messages.
std::string ExtractOneRow(finder::TForm1& form, HookedShell& shell, ScratchFolder& scratch,
                          const std::string& tree, const std::string& mask, const std::string& entry,
                          const std::string& archive);

}  // namespace varnel_test
