// Lorvex: finds text in files, in five Cyrillic code pages at once.
#include <windows.h>

#include "archive/arc_common.h"
#include "archive/external/external_libraries.h"
#include "mainwindow/main_texts.h"
#include "mainwindow/win32_lorvex_f1.h"
#include "win/application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  win::Application::Initialize();
  win::Application::SetTitle(mainwindow::Texts().app_title);
  archive::SetMessagePump([] { win::Application::ProcessMessages(); });
  // The archive libraries live as long as the program. A missing ACE library
  // is no news at start: its archives say so when one is met.
  archive::ExternalLibrariesScope archive_libraries;
  mainwindow::TLorvexF1 form;
  win::Application::Run(form);
  return 0;
}
