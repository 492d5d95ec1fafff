// Varnel: finds files by name inside the archives below a folder.
#include <windows.h>

#include "archive/arc_common.h"
#include "archive/external/external_libraries.h"
#include "finder/finder_texts.h"
#include "finder/form1.h"
#include "win/application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  win::Application::Initialize();
  win::Application::SetTitle(finder::Texts().app_title);
  archive::SetMessagePump([] { win::Application::ProcessMessages(); });
  // The archive libraries live as long as the program. A missing ACE library
  // is no news at start: its archives say so when one is met.
  archive::ExternalLibrariesScope archive_libraries;
  finder::TForm1 form;
  win::Application::Run(form);
  return 0;
}
