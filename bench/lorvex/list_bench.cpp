// Loads list files into Lorvex's main window and sorts the loaded list by two
// columns, printing the time of each step in milliseconds. Runs under Wine
// from bench/lorvex_list.sh.
//   usage: lorvex_list_bench.exe FILE.lst...
#include <windows.h>

#include <cstdio>
#include <string>

#include "mainwindow/win32_lorvex_f1.h"
#include "os/temp_folder.h"
#include "win/application.h"
#include "win/file_dialog.h"

namespace {

double NowMs() {
  LARGE_INTEGER frequency, counter;
  ::QueryPerformanceFrequency(&frequency);
  ::QueryPerformanceCounter(&counter);
  return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int main(int argc, char** argv) {
  win::Application::Initialize();
  const std::string temp = os::TempFolder();
  for (int i = 1; i < argc; ++i) {
    mainwindow::TLorvexF1 form(temp + "lorvex-bench.ini");
    form.Show();
    win::Application::ProcessMessages();
    std::string path = argv[i];
    win::SetFileDialogHook([&path](const win::FileDialogRequest&) { return path; });
    double t0 = NowMs();
    form.N13Click();
    win::Application::ProcessMessages();
    double t1 = NowMs();
    form.ListViewColumnClick(1);  // size
    win::Application::ProcessMessages();
    double t2 = NowMs();
    form.ListViewColumnClick(2);  // date
    ::UpdateWindow(form.ListView.Handle());
    win::Application::ProcessMessages();
    double t3 = NowMs();
    std::printf("%s rows=%d load_ms=%.1f sort_size_ms=%.1f sort_date_ms=%.1f\n", argv[i],
                form.Results.Count(), t1 - t0, t2 - t1, t3 - t2);
    std::fflush(stdout);
    win::SetFileDialogHook(nullptr);
  }
  return 0;
}
