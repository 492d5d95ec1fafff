// Varnel: finds files by name inside the archives below a folder.
#include <windows.h>

#include "archive/arc_common.h"
#include "finder/finder_texts.h"
#include "finder/form1.h"
#include "win/application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  win::Application::Initialize();
  win::Application::SetTitle(finder::Texts().app_title);
  archive::SetMessagePump([] { win::Application::ProcessMessages(); });
  finder::TForm1 form;
  win::Application::Run(form);
  return 0;
}
