/*
 * Varnel's main window: the constructor places the query panel, the result list, the buttons and
 * the status bar, wires each control's event to its handler and ends by loading the saved
 * settings. Search runs the folder walk synchronously and passes the form itself as host for the
 * files and the rows found. Redraw of the list is switched off while rows arrive and back on at
 * most every 100 ms, and before the commands that open dialogs or work on the list. Extract, Open
 * and Properties act on the selected rows, whose subitem 2 holds the archive path. Closing stops a
 * search and writes the settings back.
 */
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "dialogs/win32_ini_settings_store.h"
#include "finder/extraction.h"
#include "finder/finder_texts.h"
#include "finder/form1.h"
#include "finder/settings.h"
#include "finder/window_limits.h"
#include "os/fs_write.h"
#include "win/application.h"
#include "win/ini_file.h"
#include "win/message_box.h"
#include "win/screen.h"
#include "win/shell.h"
#include "text/path_text.h"

namespace finder {

namespace {

using dialogs::IniSettingsStore;

// The screen cursor for the time of one command.
class CursorScope {
 public:
  explicit CursorScope(win::Cursor cursor) { win::Screen::SetCursor(cursor); }
  ~CursorScope() { win::Screen::SetCursor(win::Cursor::Default); }
  CursorScope(const CursorScope&) = delete;
  CursorScope& operator=(const CursorScope&) = delete;
};

std::string WithBackslash(std::string folder) {
  // An empty text becomes "\"; "C:\Data" becomes "C:\Data\", and "C:\Data\" stays as it is.
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  return folder;
}

// The counter's text as a decimal integer, 0 when it is not one.
long long ParseCounter(const std::string& text) {
  if (text.empty()) return 0;
  char* end = nullptr;
  long long value = std::strtoll(text.c_str(), &end, 10);
  // strtoll must use up the whole text: "12" gives 12, while "12a" or "" gives 0.
  return (end && *end == '\0') ? value : 0;
}

}  // namespace

std::string TForm1::DefaultSettingsPath() {
  // The INI file beside the program: for C:\Tools\varnel.exe this is C:\Tools\varnel.ini.
  return SettingsPathFor(win::Application::ExeName());
}

TForm1::TForm1(std::string settings_path)
    : Label3(&Panel3, 8, 17, Texts().scan_dir_label),
      Edit2(&Panel3, 112, 13, 345, 21),
      Button4(&Panel3, 457, 13, 56, 22, Texts().browse_button),
      CheckBox1(&Panel3, 112, 40, 185, 17, Texts().subfolders_check),
      Label4(&Panel3, 7, 68, Texts().name_label),
      Edit1(&Panel3, 112, 63, 114, 21),
      Label1(&Panel3, 234, 68, Texts().mask_hint_label),
      Button5(&Panel2, 9, 9, 75, 25, Texts().extract_button),
      Button1(&Panel4, 8, 9, 75, 25, Texts().search_button),
      Button3(&Panel4, 84, 9, 75, 25, Texts().stop_button),
      Button2(&Panel4, 160, 9, 75, 25, Texts().exit_button),
      settings_path_(std::move(settings_path)) {
  win::Application::SetTitle(Texts().app_title);
  SetCaption(Texts().app_title);
  SetFont("MS Sans Serif", 11);
  SetFormSize(538, 420);
  CenterOnDesktop();

  Panel1.SetAlign(win::Align::Client);
  Panel3.SetHeight(97);
  Panel3.SetAlign(win::Align::Top);
  Panel2.SetHeight(41);
  Panel2.SetAlign(win::Align::Bottom);
  Panel4.SetWidth(244);
  Panel4.SetAlign(win::Align::Right);
  ListView1.SetAlign(win::Align::Client);

  CheckBox1.SetChecked(true);
  Edit1.SetText("*.*");
  // Extract stays off until a row is selected (ListView1SelectItem).
  Button5.SetEnabled(false);
  SetDefaultButton(&Button1);

  ListView1.AddColumn(Texts().column_file, 150, win::TextAlign::Left);
  ListView1.AddColumn(Texts().column_size, 75, win::TextAlign::Right);
  ListView1.AddColumn(Texts().column_date, 100, win::TextAlign::Center);
  // The archive column takes the width left over; AddRow stores the archive path in subitem 2,
  // which extraction, Open and Properties read back.
  ListView1.AddColumn(Texts().column_archive, 0, win::TextAlign::Left, /*auto_size=*/true);
  ListView1.SetPopupMenu(&PopupMenu1);

  // Panel 0 counts the files examined, panel 1 the rows listed, and panel 2 shows the search
  // state.
  StatusBar1.AddPanel(75, win::TextAlign::Center);
  StatusBar1.AddPanel(75, win::TextAlign::Center);
  StatusBar1.AddPanel(50, win::TextAlign::Left);
  StatusBar1.SetPanelText(0, "0");
  StatusBar1.SetPanelText(1, "0");

  // Double-clicking a row runs the same handler as this default item.
  mExtract = PopupMenu1.AddItem(Texts().menu_extract, /*is_default=*/true);
  mOpen = PopupMenu1.AddItem(Texts().menu_open);
  mProperty = PopupMenu1.AddItem(Texts().menu_properties);

  OnCloseQuery = [this](bool& can_close) { FormCloseQuery(can_close); };
  OnResize = [this] { FormResize(); };
  Button1.OnClick = [this] { Button1Click(); };
  Button2.OnClick = [this] { Button2Click(); };
  Button3.OnClick = [this] { Button3Click(); };
  Button4.OnClick = [this] { Button4Click(); };
  Button5.OnClick = [this] { mExtractClick(); };
  Edit2.OnChange = [this] { Edit2Change(); };
  ListView1.OnSelectItem = [this](int, bool) { ListView1SelectItem(); };
  ListView1.OnDblClick = [this] { mExtractClick(); };
  PopupMenu1.OnPopup = [this] { PopupMenu1Popup(); };
  mExtract->OnClick = [this] { mExtractClick(); };
  mOpen->OnClick = [this] { mOpenClick(); };
  mProperty->OnClick = [this] { mPropertyClick(); };

  // Layout comes first, then measuring: ApplyMinimumSize reads the panels' and controls' positions
  // and sizes. The settings are loaded last, once every handler is wired.
  Realign();
  ApplyMinimumSize();
  FormCreate();
}

TForm1::~TForm1() = default;

// --- handlers -------------------------------------------------------------------

void TForm1::FormCreate() {
  IniSettingsStore store(settings_path_);
  FinderSettings settings = ReadFinderSettings(store);
  Edit2.SetPathText(settings.scan_dir);
  Edit2Change();  // also when the text did not change
  LastExtractDir = settings.extract_dir;
  Edit1.SetText(settings.file_name);
}

void TForm1::FormCloseQuery(bool& can_close) {
  // Stopped is the flag the Stop button sets; the list is drawn again first so that it does not
  // stay frozen.
  ThawList();
  Stopped = true;
  try {
    IniSettingsStore store(settings_path_);
    // The folder and the mask are trimmed inside WriteFinderSettings, and the window closes
    // whatever the write returns.
    WriteFinderSettings(store, {Edit2.PathText(), LastExtractDir, Edit1.Text()});
  } catch (...) {
    // A settings file that cannot be written does not keep the window open.
  }
  can_close = true;
}

void TForm1::FormResize() {
  // Edit2 stretches to leave Button4 plus 12 pixels at the panel's right. With the panel 530 wide,
  // Edit2 at 112 and Button4 56 wide, Edit2 gets 350 and Button4 starts at 462.
  Edit2.SetWidth(Panel3.Width() - Edit2.Left() - Button4.Width() - 12);
  Button4.SetLeft(Edit2.Left() + Edit2.Width());
}

void TForm1::Button1Click() {
  // Guards against re-entry, since the messages pumped below and during the walk can deliver
  // another click.
  if (Searching) return;
  std::string folder = Trim(Edit2.PathText());
  // A blank path, or one that is not a folder, does nothing and shows no message.
  if (folder.empty() || !os::IsDirectory(folder)) return;
  Stopped = false;
  Searching = true;
  StatusBar1.SetPanelText(0, "0");
  StatusBar1.SetPanelText(1, "0");
  StatusBar1.SetPanelText(2, Texts().state_searching);
  win::Screen::SetCursor(win::Cursor::AppStart);
  Button1.SetEnabled(false);
  // Lets the counters, the state text, the cursor and the disabled button show before the list is
  // cleared and the walk begins.
  win::Application::ProcessMessages();
  ListView1.Clear();
  try {
    ScanFolder(folder, CheckBox1.Checked());
  } catch (...) {
    // Nothing of one file may end the search without its closing steps.
  }
  // These closing steps run even after an exception: the list is drawn, Search is enabled again,
  // and the state text depends on whether Stop or closing set Stopped.
  ThawList();
  Button1.SetEnabled(true);
  StatusBar1.SetPanelText(2, Stopped ? Texts().state_stopped : Texts().state_done);
  win::Screen::SetCursor(win::Cursor::Default);
  Searching = false;
}

void TForm1::Button2Click() { Close(); }

void TForm1::Button3Click() { Stopped = true; }

void TForm1::Button4Click() {
  ThawList();
  std::string folder = BrowseFolder(Texts().browse_scan_title, Trim(Edit2.PathText()));
  if (folder.empty()) return;
  // The chosen folder is always stored with a trailing backslash.
  Edit2.SetPathText(WithBackslash(folder));
}

// Search is enabled only for a non-blank folder while no search runs; Button1Click enables it
// again at the end without this check.
void TForm1::Edit2Change() { Button1.SetEnabled(!Trim(Edit2.PathText()).empty() && !Searching); }

void TForm1::ListView1SelectItem() { Button5.SetEnabled(ListView1.SelectedCount() > 0); }

void TForm1::PopupMenu1Popup() {
  ThawList();
  // The three menu items follow the selection, just as the Extract button does.
  bool any = ListView1.SelectedCount() > 0;
  mExtract->SetEnabled(any);
  mOpen->SetEnabled(any);
  mProperty->SetEnabled(any);
}

void TForm1::mExtractClick() {
  ThawList();
  // With nothing selected, no folder dialog opens.
  if (ListView1.SelectedCount() == 0) return;
  std::string folder = BrowseFolder(Texts().browse_extract_title, LastExtractDir);
  if (folder.empty()) return;
  folder = WithBackslash(folder);
  // Remembered before extracting, so the next dialog starts here and closing saves it.
  LastExtractDir = folder;
  // The rows are taken before the first extraction: the extractors pump the
  // message loop, and the list may change meanwhile.
  std::vector<SelectedRow> rows;
  // Each row records its archive path (subitem 2) and its entry name (the caption), walking from
  // one selected index to the next until a negative index.
  for (int row = ListView1.NextSelected(0); row >= 0; row = ListView1.NextSelected(row + 1))
    rows.push_back({ListView1.SubItem(row, 2), ListView1.Caption(row)});
  ExtractionOutcome outcome;
  {
    // The default cursor comes back when the scope ends, even if ExtractRows throws.
    CursorScope hourglass(win::Cursor::HourGlass);
    outcome = ExtractRows(rows, folder);
  }
  // Up to three messages in turn: an unsupported archive, the extracted count (always shown), then
  // the rows that failed.
  if (!outcome.unsupported_archive.empty())
    win::ShowPathMessage(UnsupportedArchiveMessage(outcome.unsupported_archive));
  win::ShowMessage(ExtractedCountMessage(outcome.count));
  if (!outcome.failed.empty()) win::ShowPathMessage(FailedRowsMessage(outcome.failed));
}

void TForm1::mOpenClick() {
  ThawList();
  // Only the first selected row's archive opens, even when several rows are selected.
  std::string archive = FirstSelectedArchive();
  if (!archive.empty()) win::ShellExecuteVerb(Handle(), "open", archive);
}

void TForm1::mPropertyClick() {
  ThawList();
  std::string archive = FirstSelectedArchive();
  if (!archive.empty()) ShowArchiveProperties(archive);
}

// --- operations -------------------------------------------------------------------

void TForm1::ScanFolder(const std::string& folder, bool recurse) {
  // Hands the walk this form as its host, so files and rows come back through ExamineFile and
  // AddRow.
  finder::ScanFolder(*this, folder, recurse);
}

// Edit1's mask is passed as typed, without trimming.
void TForm1::TryArchive(const std::string& path) { TryArchiveRows(path, Edit1.Text(), *this); }

void TForm1::ShowAcr(archive::TArcLister& lister) { ShowArchiveRows(lister, *this); }

std::string TForm1::BrowseFolder(const std::string& title, const std::string& initial) {
  return win::BrowseForFolder(Handle(), title, BrowserStartFolder(initial));
}

bool TForm1::ShowArchiveProperties(const std::string& path) {
  return win::ShowPropertiesSheet(Handle(), path);
}

// --- the walk's and the rows' host ----------------------------------------------

void TForm1::ProcessMessages() {
  // Redraws the list when 100 ms have passed since its last paint; the unsigned subtraction of
  // GetTickCount values stays right across the counter's wraparound.
  if (::GetTickCount() - last_list_paint_ >= 100) ThawList();
  win::Application::ProcessMessages();
}

void TForm1::FreezeList() {
  // WM_SETREDRAW FALSE is sent only on the first freeze after a thaw.
  if (list_frozen_) return;
  ::SendMessageA(ListView1.Handle(), WM_SETREDRAW, FALSE, 0);
  list_frozen_ = true;
}

void TForm1::ThawList() {
  if (!list_frozen_) return;
  // The flag is cleared first; InvalidateRect and UpdateWindow then paint at once the rows added
  // while redraw was off.
  list_frozen_ = false;
  ::SendMessageA(ListView1.Handle(), WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(ListView1.Handle(), nullptr, FALSE);
  ::UpdateWindow(ListView1.Handle());
  // Starts the 100 ms interval that ProcessMessages and AddRow check.
  last_list_paint_ = ::GetTickCount();
}

void TForm1::ApplyMinimumSize() {
  WindowExtents e;
  // These controls keep their width, so the rightmost of their edges bounds the query panel.
  const win::Control* const fixed[] = {&Label3, &CheckBox1, &Label4, &Edit1, &Label1};
  for (const win::Control* c : fixed)
    e.top_controls_right = std::max(e.top_controls_right, c->Left() + c->Width());
  e.folder_edit_left = Edit2.Left();
  // Edit2 may shrink to no less than the width of the mask box Edit1.
  e.folder_edit_min = Edit1.Width();
  e.browse_width = Button4.Width();
  e.extract_right = Button5.Left() + Button5.Width();
  e.buttons_width = Panel4.Width();
  e.top_height = Panel3.Height();
  e.bottom_height = Panel2.Height();
  e.status_height = StatusBar1.Height();
  // The list's header and three rows of the form's font.
  RECT header{};
  // Without a header the rectangle stays all zero, and one row's height is used in its place.
  if (HWND h = reinterpret_cast<HWND>(::SendMessageA(ListView1.Handle(), LVM_GETHEADER, 0, 0)))
    ::GetWindowRect(h, &header);
  TEXTMETRICA metrics{};
  HDC dc = ::GetDC(Handle());
  HGDIOBJ old = ::SelectObject(dc, Font());
  ::GetTextMetricsA(dc, &metrics);
  ::SelectObject(dc, old);
  ::ReleaseDC(Handle(), dc);
  const int borders = 2 * ::GetSystemMetrics(SM_CYEDGE);
  // With a 13-pixel font, a 17-pixel header and 2-pixel edges this gives max(17, 19) + 3 × 19 + 4
  // = 80.
  e.list_min_height = std::max<int>(header.bottom - header.top, metrics.tmHeight + 6) +
                      3 * (metrics.tmHeight + 6) + borders;
  const ClientSize client = MinimumClientSize(e);
  // Turns the client size into the outer window size for the window's own styles, with no menu
  // bar, so the frame and caption are included.
  RECT outer{0, 0, client.width, client.height};
  ::AdjustWindowRectEx(&outer, static_cast<DWORD>(::GetWindowLongA(Handle(), GWL_STYLE)), FALSE,
                       static_cast<DWORD>(::GetWindowLongA(Handle(), GWL_EXSTYLE)));
  SetMinTrackSize(outer.right - outer.left, outer.bottom - outer.top);
}

void TForm1::IncrementFilesCounter() {
  // The count lives only in the panel's text: it is read back, increased and written again.
  // Button1Click resets it to "0".
  StatusBar1.SetPanelText(0, std::to_string(ParseCounter(StatusBar1.PanelText(0)) + 1));
}

void TForm1::ExamineFile(const std::string& path) {
  // Counted before the attempt, so files that throw are counted too.
  IncrementFilesCounter();
  try {
    TryArchive(path);
  } catch (...) {
    // A file that cannot be listed adds no rows; the walk goes on.
  }
}

void TForm1::AddRow(const FoundRow& row) {
  // Redraw goes off with the first row; the check below, or ProcessMessages, turns it back on at
  // most every 100 ms.
  FreezeList();
  int index = ListView1.AddRow(row.name);
  // Subitem 0 is the size column, 1 the date and 2 the archive path.
  ListView1.SetSubItem(index, 0, text::PathFromText(row.size_text));
  ListView1.SetSubItem(index, 1, text::PathFromText(row.date_text));
  ListView1.SetSubItem(index, 2, row.archive);
  StatusBar1.SetPanelText(1, std::to_string(ListView1.Count()));
  StatusBar1.Update();
  if (::GetTickCount() - last_list_paint_ >= 100) ThawList();
  // Between rows too, so that Stop acts inside an archive of many entries.
  // A command run from here finds the list drawn (see the handlers).
  win::Application::ProcessMessages();
}

std::string TForm1::FirstSelectedArchive() const {
  int row = ListView1.NextSelected(0);
  // Empty when nothing is selected, and then the callers do nothing.
  return row < 0 ? std::string() : ListView1.SubItem(row, 2);
}

}  // namespace finder
