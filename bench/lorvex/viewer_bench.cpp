// Shows files in Lorvex's viewer and prints, per file, the time from
// selecting its row to the first match shown and highlighted, and the mean
// time of a next-match step. With "hex" before the files, the hex view opens
// them instead (no steps: a search through 4 GB of zeros is no step), and
// then times switching the hex view on for the file shown (what the hex
// switch does once a file is shown), scrolling sideways to the character
// area, and going to the file's last byte, each with its repaint. Runs under
// Wine from bench/lorvex_viewer.sh.
//   usage: lorvex_viewer_bench.exe QUERY [hex] FILE...
#include <windows.h>

#include <cstdio>
#include <string>

#include "mainwindow/win32_lorvex_f1.h"
#include "os/temp_folder.h"
#include "os/path.h"
#include "win/application.h"

namespace {

double NowMs() {
  LARGE_INTEGER frequency, counter;
  ::QueryPerformanceFrequency(&frequency);
  ::QueryPerformanceCounter(&counter);
  return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  win::Application::Initialize();
  const std::string temp = os::TempFolder();
  const std::string query = argv[1];
  int first = 2;
  const bool hex = std::string(argv[2]) == "hex";
  if (hex) ++first;
  for (int i = first; i < argc; ++i) {
    mainwindow::TLorvexF1 form(temp + "lorvex-bench.ini");
    form.Show();
    // Text files are shown at their first match; the hex view only opens.
    if (form.mQView->Checked() == hex) form.mQViewClick();
    if (hex != form.HexMode()) form.mHexClick();
    form.FndStr.SetText(query);
    form.keychan();
    mainwindow::ResultRow row;
    row.FolderText = os::FolderOf(argv[i]);
    row.Caption = os::NameOf(argv[i]);
    row.NoteText = std::string(argv[i]).find("utf16") != std::string::npos ? "Unicode" : "Windows-1251";
    form.Results.Add(row);
    form.SyncList();
    win::Application::ProcessMessages();
    double t0 = NowMs();
    form.ListView.SetSelected(0);
    form.ListBoxClick();
    ::UpdateWindow(form.Handle());
    win::Application::ProcessMessages();
    double t1 = NowMs();
    const int steps = hex ? 0 : 100;
    for (int s = 0; s < steps; ++s) {
      form.Button2Click();
      ::UpdateWindow(form.Handle());
    }
    double t2 = NowMs();
    std::printf("%s show_ms=%.1f step_ms=%.3f\n", argv[i], t1 - t0, steps ? (t2 - t1) / steps : 0.0);
    if (hex) {
      // The hex switch's work for a shown file: close, open as hex, repaint.
      HWND grid = form.HexView.Handle();
      double h0 = NowMs();
      form.HexView.CloseFile();
      form.Viewer.Load(mainwindow::ViewFormat::Hex, form.Viewer.ViewedPath(), "");
      ::UpdateWindow(grid);
      double h1 = NowMs();
      ::SendMessageA(grid, WM_HSCROLL, SB_RIGHT, 0);
      ::UpdateWindow(grid);
      double h2 = NowMs();
      form.HexView.Model().GotoOffset(form.HexView.Model().DataSize() - 1);
      form.HexView.Repaint();
      ::UpdateWindow(grid);
      double h3 = NowMs();
      std::printf("%s hexswitch_ms=%.2f sideways_ms=%.2f end_ms=%.2f left_col=%d\n", argv[i], h1 - h0,
                  h2 - h1, h3 - h2, form.HexView.Model().LeftCol());
    }
    std::fflush(stdout);
  }
  return 0;
}
