/*
 * Implements the Win32 main window. The constructor sets up the panels, list view columns, status
 * bar, menus and toolbar and binds their events to handlers. FormCreate then reads the settings
 * from the INI store, applies them and loads the screen cursors. A search builds a request from
 * the query, the Parameters ticks and the folder settings and hands it to Engine, which reports
 * back through the methods that add rows, set panels and enable controls. Results holds the rows,
 * and the list view only receives a row count and asks for texts and icons on demand. On close the
 * window's state is collected and written back to the store.
 */
#include "mainwindow/win32_lorvex_f1.h"

#include <windows.h>

#include "dialogs/folder_dialog_rules.h"
#include "dialogs/win32_ini_settings_store.h"
#include "engine/result_item.h"
#include "mainwindow/list_file.h"
#include "mainwindow/main_texts.h"
#include "mainwindow/win32_toolbar_glyphs.h"
#include "mainwindow/window_layout.h"
#include "os/date_time.h"
#include "os/file.h"
#include "os/fs_write.h"
#include "os/path.h"
#include "os/win32_long_path.h"
#include "text/path_text.h"
#include "win/application.h"
#include "win/file_dialog.h"
#include "win/message_box.h"
#include "win/screen.h"
#include "win/shell.h"

namespace mainwindow {

namespace {

// Screen-cursor numbers of the program's cursors.
enum CursorNumber { kCurFind = 1, kCurLoad, kCurText, kCurPos, kCurDrop, kCurDrag, kCurPause };
// Entries are indexed by CursorNumber. Index 0 is null because the numbers start at kCurFind = 1,
// and FormCreate loads indices 1 through kCurPause.
const char* const kCursorResources[] = {nullptr,   "CURFIND", "CURLOAD", "CURTEXT",
                                        "CURPOS",  "CURDROP", "CURDRAG", "CURPAUSE"};

// A stored colour: system colours have the top bit set and name a system
// colour index in the low byte.
COLORREF ColorRefOf(std::int64_t value) {
  // A negative value means a system colour, taken from the index in its low byte. Otherwise the
  // low 24 bits are used as the RGB value.
  if (value < 0) return ::GetSysColor(static_cast<int>(value & 0xFF));
  return static_cast<COLORREF>(value & 0xFFFFFF);
}

// A font of the settings; the caller owns it.
HFONT MakeFont(const dialogs::FontSetting& f) {
  // Point size is turned into a negative character height for the screen's DPI: 10 pt at 96 DPI
  // gives -MulDiv(10, 96, 72) = -13. Style bits 1, 2, 4 and 8 select bold, italic, underline and
  // strikeout.
  HDC screen = ::GetDC(nullptr);
  int height = -::MulDiv(f.Size, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
  ::ReleaseDC(nullptr, screen);
  return ::CreateFontA(height, 0, 0, 0, (f.Style & 1) ? FW_BOLD : FW_NORMAL, (f.Style & 2) != 0,
                       (f.Style & 4) != 0, (f.Style & 8) != 0, static_cast<BYTE>(f.Charset),
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, f.Name.c_str());
}

// The result row of a search hit.
ResultRow RowOf(const engine::ResultItem& item) {
  ResultRow row;
  row.Caption = item.Caption;
  row.SizeText = item.SizeText;
  row.DateText = item.DateText;
  row.FolderText = item.FolderText;
  row.NoteText = item.NoteText;
  row.IconPath = item.IconPath;
  return row;
}

}  // namespace

// The settings file lies in the executable's folder.
std::string TLorvexF1::ProgramFolder() { return os::FolderOf(win::Application::ExeName()); }

std::string TLorvexF1::DefaultSettingsPath() { return ProgramFolder() + "Lorvex.ini"; }

// The seven toolbar buttons sit 40 pixels apart in Panel7, whose width of 281 holds all of them (7
// × 40 = 280).
TLorvexF1::TLorvexF1(std::string settings_path)
    : bFind(&Panel7, 0, 0, 40, 27),
      bFD(&Panel7, 40, 0, 40, 27),
      bFindN(&Panel7, 80, 0, 40, 27),
      bFindP(&Panel7, 120, 0, 40, 27),
      bFU(&Panel7, 160, 0, 40, 27),
      bPause(&Panel7, 200, 0, 40, 27),
      bStop(&Panel7, 240, 0, 40, 27),
      Label1(&Panel9, 4, 2, ""),
      settings_path_(std::move(settings_path)) {
  SetCaption(Texts().app_title);
  SetFont("MS Sans Serif", 11);
  SetMinTrackSize(kMinFormWidth, 0);
  SetFormSize(kDesignWidth, kDesignHeight);

  Panel1.SetHeight(27);
  Panel1.SetAlign(win::Align::Top);
  Panel1.SetBevel(win::PanelBevel::Lowered);
  Panel6.SetWidth(43);
  Panel6.SetAlign(win::Align::Left);
  bDir.SetAlign(win::Align::Client);
  Panel7.SetWidth(281);
  Panel7.SetAlign(win::Align::Right);
  Panel8.SetAlign(win::Align::Client);
  Panel2.SetAlign(win::Align::Left);
  ListView.SetAlign(win::Align::Client);
  Panel3.SetAlign(win::Align::Client);
  Panel3.SetBevel(win::PanelBevel::Single);
  Panel9.SetHeight(17);
  Panel9.SetAlign(win::Align::Top);
  Memo1.SetAlign(win::Align::Client);
  HexView.SetAlign(win::Align::Client);

  const MainTexts& t = Texts();
  ListView.AddColumn(t.columns[0], 100, win::TextAlign::Left);
  ListView.AddColumn(t.columns[1], 75, win::TextAlign::Right);
  ListView.AddColumn(t.columns[2], 75, win::TextAlign::Left);
  ListView.AddColumn(t.columns[3], 75, win::TextAlign::Left);
  ListView.AddColumn(t.columns[4], 75, win::TextAlign::Left);
  ListView.SetPopupMenu(&PopupMenu3);
  ListView.OnGetText = [this](int row, int column) { return RowText(row, column); };
  // A row's shell icon index is looked up only the first time it is asked for and is then kept in
  // the row. The lookup uses IconPath when it is set and the row path otherwise.
  ListView.OnGetImage = [this](int row) {
    if (row < 0 || row >= Results.Count()) return -1;
    ResultRow& r = Results.MutableRow(row);
    if (r.Icon < 0) r.Icon = win::ShellIconIndex(r.IconPath.empty() ? RowPath(r) : r.IconPath);
    return r.Icon;
  };
  ListView.OnColumnClick = [this](int column) { ListViewColumnClick(column); };
  ListView.OnClick = [this] { ListViewClick(); };
  ListView.OnDblClick = [this] { ListViewDblClick(); };
  ListView.OnKeyPress = [this](int ch) { ListViewKeyPress(ch); };

  // Every status panel is centred except the last, which is left-aligned. The counter panels start
  // at "0".
  for (std::size_t i = 0; i < kPanelWidths.size(); ++i)
    StatusBar1.AddPanel(kPanelWidths[i], i + 1 < kPanelWidths.size() ? win::TextAlign::Center
                                                                     : win::TextAlign::Left);
  for (int i : {engine::kPanelFound, engine::kPanelRow, engine::kPanelCaret, engine::kPanelSeen, engine::kPanelExamined, engine::kPanelExtracted})
    StatusBar1.SetPanelText(i, "0");
  StatusBar1.OnMouseMove = [this](int x) { StatusBar1MouseMove(x); };

  BuildMenus();
  BuildToolbar();
  BuildViewer();

  FndStr.OnChange = [this] { FndStrChange(); };
  FndStr.OnKeyDown = [this](int key) { FndStrKeyDown(key); };
  Splitter1.OnMoved = [this] { Splitter1Moved(); };
  OnCloseQuery = [this](bool& can_close) { FormCloseQuery(can_close); };
  OnResize = [this] { FormResize(); };
  OnShow = [this] { FormShow(); };

  // FormCreate runs last because ApplySettings reaches the menu items built above and may switch
  // hex mode on.
  FormCreate();
}

// Asks a running search to stop and deletes the two fonts MakeFont created.
TLorvexF1::~TLorvexF1() {
  Engine.StopRequested = true;
  win::Screen::SetCursor(win::Cursor::Default);
  if (memo_font_) ::DeleteObject(memo_font_);
  if (hex_font_) ::DeleteObject(hex_font_);
}

void TLorvexF1::BuildMenus() {
  const MainTexts& t = Texts();
  win::SubMenu* file = MainMenu1.AddSubMenu(t.menu_file);
  Dir2 = file->AddItem(t.dir2, "Ctrl+D");
  file->AddSeparator();
  mLoadList = file->AddItem(t.load_list);
  mSaveList = file->AddItem(t.save_list);
  file->AddSeparator();
  N6 = file->AddItem(t.exit);
  file->OnPopup = [this] { Command1Click(); };

  win::SubMenu* view = MainMenu1.AddSubMenu(t.menu_view);
  const char* const format_keys[] = {"Ctrl+T", "Ctrl+M", "Ctrl+W", "Ctrl+H", "Ctrl+R"};
  // Format items follow the same order as the formats array their click handlers are bound from
  // further down.
  for (std::size_t i = 0; i < FormatItems.size(); ++i) FormatItems[i] = view->AddItem(t.formats[i], format_keys[i]);
  mHex = view->AddItem(t.hex, "Ctrl+X");
  view->AddSeparator();
  for (std::size_t i = 0; i < CodePageItems.size(); ++i) CodePageItems[i] = view->AddItem(t.view_codepages[i]);
  view->AddSeparator();
  mQView = view->AddItem(t.quick_view);
  mWw = view->AddItem(t.word_wrap);
  view->AddSeparator();
  mError = view->AddItem(t.show_errors);
  mNas = view->AddItem(t.more_settings);
  view->OnPopup = [this] { N7Click(); };

  win::SubMenu* params = MainMenu1.AddSubMenu(t.menu_params);
  cTextOnly = params->AddItem(t.text_only);
  cReg = params->AddItem(t.case_sensitive);
  params->AddSeparator();
  cWIN = params->AddItem(t.search_codepages[0]);
  cOEM = params->AddItem(t.search_codepages[1]);
  cKOI = params->AddItem(t.search_codepages[2]);
  cISO = params->AddItem(t.search_codepages[3]);
  cUNI = params->AddItem(t.search_codepages[4]);
  cUTF8 = params->AddItem(t.search_codepages[5]);
  params->AddSeparator();
  cRTF = params->AddItem(t.rtf);
  cArh = params->AddItem(t.archives);
  // Each search option toggles its own check mark. The case switch also recomputes the highlight
  // words.
  for (win::MenuCommand* item : {cTextOnly, cReg, cWIN, cOEM, cKOI, cISO, cUNI, cUTF8, cRTF, cArh})
    item->OnClick = [this, item] { ParamCheck(item); };

  win::SubMenu* search = MainMenu1.AddSubMenu(t.menu_search);
  mFind1 = search->AddItem(t.find, "Ctrl+F");
  search->AddSeparator();
  mFD = search->AddItem(t.next_file, "Alt+N");
  Next2 = search->AddItem(t.next_match, "Ctrl+N");
  Prev2 = search->AddItem(t.prev_match, "Ctrl+B");
  mFU = search->AddItem(t.prev_file, "Alt+B");
  search->AddSeparator();
  Stop1 = search->AddItem(t.stop, "Ctrl+S");

  win::SubMenu* help = MainMenu1.AddSubMenu(t.menu_help);
  N24 = help->AddItem(t.help);
  About2 = help->AddItem(t.about);
  // The hidden Alt+D command presses the folder button whenever that button is enabled.
  mdhot1 = MainMenu1.AddHiddenCommand("Alt+D");

  mLoadList->OnClick = [this] { N13Click(); };
  mSaveList->OnClick = [this] { N12Click(); };
  N6->OnClick = [this] { N6Click(); };
  mError->OnClick = [this] { mErrorClick(); };
  mQView->OnClick = [this] { mQViewClick(); };
  mWw->OnClick = [this] { bWwClick(); };
  const ViewFormat formats[] = {ViewFormat::Text, ViewFormat::EMail, ViewFormat::News,
                                ViewFormat::Html, ViewFormat::Rtf};
  for (std::size_t i = 0; i < FormatItems.size(); ++i)
    FormatItems[i]->OnClick = [this, f = formats[i]] { VID2(f); };
  const ViewCodePage pages[] = {ViewCodePage::Windows1251, ViewCodePage::Oem866,
                                ViewCodePage::Koi8r, ViewCodePage::Iso88595,
                                ViewCodePage::Unicode, ViewCodePage::Utf8};
  for (std::size_t i = 0; i < CodePageItems.size(); ++i) CodePageItems[i]->OnClick = [this, p = pages[i]] { COD(p); };
  mHex->OnClick = [this] { mHexClick(); };
  mFD->OnClick = [this] { bFDClick(); };
  mFU->OnClick = [this] { bFUClick(false); };
  Next2->OnClick = [this] { Button2Click(); };
  Prev2->OnClick = [this] { Button5Click(); };
  mFind1->OnClick = [this] { bFindClick(); };
  Stop1->OnClick = [this] { Button6Click(); };
  N24->OnClick = [this] { N24Click(); };
  mdhot1->OnClick = [this] { mdhot1Click(); };
  mError->SetVisible(false);

  Dir2->OnClick = [this] { Button3Click(); };
  mNas->OnClick = [this] { mNasClick(); };
  About2->OnClick = [this] { About1Click(); };
  // The file and match steps and Stop remain disabled until a search enables them.
  for (win::MenuCommand* item : {mFD, Next2, Prev2, mFU, Stop1}) item->SetEnabled(false);
  TickFormat(Viewer.TickedFormat());
  TickCodePage(Viewer.TickedCodePage());
  SetMainMenu(&MainMenu1);

  BuildRowMenu();  // the file commands, then remove, load and save
  N12->OnClick = [this] { N12Click(); };
  N13->OnClick = [this] { N13Click(); };
  mDelSp->OnClick = [this] { mDelSpClick(); };
  PopupMenu3.OnPopup = [this] { PopupMenu3Popup(); };

  // The default item and the separator are the menu's two fixed entries. PopupMenu4Popup rebuilds
  // the folder entries from index 2 onwards.
  win::MenuItem* choose = PopupMenu4.AddItem(t.folder_menu_first, /*is_default=*/true);
  choose->OnClick = [this] { Button3Click(); };
  PopupMenu4.AddSeparator();
  PopupMenu4.OnPopup = [this] { PopupMenu4Popup(); };
}

void TLorvexF1::BuildToolbar() {
  const MainTexts& t = Texts();
  bDir.SetGlyph(nullptr);
  if (HBITMAP folder = MakeFolderGlyph()) {
    bDir.SetGlyph(folder);
    ::DeleteObject(folder);
  }
  bDir.SetDropDownMenu(&PopupMenu4);
  bDir.SetMarkDropDown(true);
  hints_.AddTool(bDir.Handle(), t.hint_dir);
  struct Entry {
    win::SpeedButton* button;
    ToolbarGlyph glyph;
    const std::string* hint;
  } entries[] = {{&bFind, ToolbarGlyph::Find, &t.hint_find},
                 {&bFD, ToolbarGlyph::NextFile, &t.hint_next_file},
                 {&bFindN, ToolbarGlyph::NextMatch, &t.hint_next_match},
                 {&bFindP, ToolbarGlyph::PrevMatch, &t.hint_prev_match},
                 {&bFU, ToolbarGlyph::PrevFile, &t.hint_prev_file},
                 {&bPause, ToolbarGlyph::Pause, &t.hint_pause},
                 {&bStop, ToolbarGlyph::Stop, &t.hint_stop}};
  for (const Entry& e : entries) {
    ToolbarGlyph glyph = e.glyph;
    win::SpeedButton* button = e.button;
    // The glyph is drawn each time the button paints. The pause button draws Resume while
    // paused_glyph_ is set.
    button->Glyph = [this, glyph, button](HDC dc, const RECT& r, bool enabled) {
      ToolbarGlyph shown = glyph;
      if (button == &bPause && paused_glyph_) shown = ToolbarGlyph::Resume;
      DrawToolbarGlyph(dc, r, shown, enabled);
    };
    hints_.AddTool(button->Handle(), *e.hint);
    // At start only the find button is enabled.
    if (button != &bFind) button->SetEnabled(false);
  }
  hints_.AddTool(FndStr.Handle(), t.query_hint);
  // The hint is attached to the combo box's edit child as well, so it also shows over the typing
  // area.
  if (FndStr.EditHandle()) hints_.AddTool(FndStr.EditHandle(), t.query_hint);
  bFind.OnClick = [this] { bFindClick(); };
  bFD.OnClick = [this] { bFDClick(); };
  bFU.OnClick = [this] { bFUClick(true); };
  bFindN.OnClick = [this] { Button2Click(); };
  bFindP.OnClick = [this] { Button5Click(); };
  bPause.OnClick = [this] { bPauseClick(); };
  bStop.OnClick = [this] { Button6Click(); };
}

// --- lifecycle ---------------------------------------------------------------

void TLorvexF1::FormCreate() {
  dialogs::IniSettingsStore store(settings_path_);
  RECT work;
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  // Default window placement is worked out from the primary screen's size and the start size.
  Settings = dialogs::ReadMainWindowSettings(store, ::GetSystemMetrics(SM_CXSCREEN),
                                             ::GetSystemMetrics(SM_CYSCREEN), kStartWidth,
                                             kStartHeight);
  FolderSettings = dialogs::ReadFolderDialogSettings(store, os::LocalToday());
  Options = dialogs::ReadOptionsSettings(store);
  ApplySettings();
  CreateDialogs();

  HINSTANCE instance = ::GetModuleHandleA(nullptr);
  // Cursors are loaded by resource name into the slots whose numbers SetScreenCursor uses.
  for (int n = kCurFind; n <= kCurPause; ++n)
    cursors_[static_cast<std::size_t>(n)] = ::LoadCursorA(instance, kCursorResources[n]);
  ShowPauseGlyph(false);
  ListView.SetSmallImages(win::SystemSmallImageList());
}

void TLorvexF1::ApplySettings() {
  const dialogs::MainWindowSettings& s = Settings;
  // Whatever the file says, the whole window lands on the desktop.
  const WindowRect visible{::GetSystemMetrics(SM_XVIRTUALSCREEN), ::GetSystemMetrics(SM_YVIRTUALSCREEN),
                           ::GetSystemMetrics(SM_CXVIRTUALSCREEN), ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  // The stored bounds are fitted into the virtual screen, which covers all monitors.
  const WindowRect bounds = VisibleWindowBounds({s.fLeft, s.fTop, s.fWidth, s.fHeight}, visible);
  SetBounds(bounds.left, bounds.top, bounds.width, bounds.height);
  // A font handle that could not be created leaves the control's font unchanged. Handles that were
  // created are deleted in the destructor.
  if ((memo_font_ = MakeFont(s.ViewFont))) Memo1.SetFont(memo_font_);
  if ((hex_font_ = MakeFont(s.HexFont))) HexView.SetViewFont(hex_font_);
  HexView.SetFontColour(static_cast<controls::Colour>(ColorRefOf(s.HexFont.Color)));
  const COLORREF text = ColorRefOf(s.ViewFont.Color), back = ColorRefOf(s.BColor);
  Memo1.SetColors(text, back);
  Memo1.SetHighlightColors(ColorRefOf(Options.FColor), ColorRefOf(Options.HColor));
  ListView.SetColors(text, back);
  FndStr.SetColors(text, back);
  controls::TColors& hex = HexView.Model().colors;
  hex.Background = static_cast<controls::Colour>(s.BColor);
  hex.Offset = static_cast<controls::Colour>(ColorRefOf(s.Color1));
  hex.EvenColumn = static_cast<controls::Colour>(ColorRefOf(s.Color2));
  hex.OddColumn = static_cast<controls::Colour>(ColorRefOf(s.Color3));
  mWw->SetChecked(s.WordWr);
  Memo1.SetWordWrap(s.WordWr);
  mQView->SetChecked(s.QView);
  Viewer.auto_position = s.QView;
  // mHexClick toggles, and Viewer starts in text mode, so one call switches hex on.
  if (s.HEX) mHexClick();
  SearchOptions o = OptionsFromSettings(s);
  cTextOnly->SetChecked(o.TextOnly);
  cReg->SetChecked(o.Case);
  cWIN->SetChecked(o.WIN);
  cOEM->SetChecked(o.OEM);
  cKOI->SetChecked(o.KOI);
  cISO->SetChecked(o.ISO);
  cUNI->SetChecked(o.UNI);
  cUTF8->SetChecked(o.UTF8);
  cRTF->SetChecked(o.RTF);
  cArh->SetChecked(o.Arhiv);
  Panel2.SetWidth(StartLeftPaneWidth(s.Width));
  const int widths[] = {s.NameWidth, s.SizeWidth, s.DateWidth, s.PathWidth, s.ChWidth};
  for (int c = 0; c < kResultColumns; ++c) ListView.SetColumnWidth(c, widths[c]);
  UpdateCaption();
  FndStr.SetUtf8Items(s.History);
  FndStr.SetUtf8Text(s.LastText);
}

void TLorvexF1::UpdateCaption() {
  std::vector<std::pair<bool, std::string>> folders;
  for (const dialogs::FolderEntry& f : FolderSettings.Folders) folders.emplace_back(f.Ticked, f.Path);
  SetPathCaption(WindowCaption(folders, text::PathFromText(FolderSettings.ext),
                               text::PathFromText(Texts().no_folders_caption)));
}

void TLorvexF1::FocusQuery() {
  // Falls back to the combo box itself when it has no edit child.
  const HWND edit = FndStr.EditHandle() ? FndStr.EditHandle() : FndStr.Handle();
  ::SetFocus(edit);
  // The caret after the query, so that typing goes on from there.
  const LRESULT end = ::SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0);
  ::SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(end), end);
}

void TLorvexF1::FocusQueryIfLost() {
  const HWND focus = ::GetFocus();
  // Focus is taken back only when this window is active and the focus is nowhere or outside the
  // window.
  if (::GetActiveWindow() != Handle()) return;  // another program's turn: leave it
  if (!focus || (focus != Handle() && !::IsChild(Handle(), focus))) FocusQuery();
}

// keychan computes the highlight words for the restored query. fState uses the encoding
// CollectSettings writes: 2 for maximized, 1 for minimized.
void TLorvexF1::FormShow() {
  keychan();
  FocusQuery();
  if (Settings.fState == 2) ::ShowWindow(Handle(), SW_MAXIMIZE);
  if (Settings.fState == 1) ::ShowWindow(Handle(), SW_MINIMIZE);
}

void TLorvexF1::CollectSettings() {
  dialogs::MainWindowSettings& s = Settings;
  s.LastText = FndStr.Utf8Text();
  s.History = FndStr.Utf8Items();
  const bool normal = !::IsZoomed(Handle()) && !::IsIconic(Handle());
  // The rectangle is saved only from the normal state, so a maximized or minimized window keeps
  // its last normal bounds.
  if (normal) {
    RECT r;
    ::GetWindowRect(Handle(), &r);
    s.fLeft = r.left;
    s.fTop = r.top;
    s.fWidth = r.right - r.left;
    s.fHeight = r.bottom - r.top;
  }
  s.fState = ::IsZoomed(Handle()) ? 2 : ::IsIconic(Handle()) ? 1 : 0;
  s.Width = Panel2.Width();
  s.NameWidth = ListView.ColumnWidth(0);
  s.SizeWidth = ListView.ColumnWidth(1);
  s.DateWidth = ListView.ColumnWidth(2);
  s.PathWidth = ListView.ColumnWidth(3);
  s.ChWidth = ListView.ColumnWidth(4);
  s.WordWr = mWw->Checked();
  s.HEX = Viewer.HexMode();
  s.QView = mQView->Checked();
  s.SaveArh = Options.SaveArh;
  OptionsToSettings(CurrentOptions(), s);
}

void TLorvexF1::FormCloseQuery(bool& can_close) {
  can_close = true;
  Engine.StopRequested = true;
  CollectSettings();
  dialogs::IniSettingsStore store(settings_path_);
  // A settings file that cannot be written must not keep the window open.
  dialogs::WriteMainWindowSettings(store, Settings, Settings.fState == 0);
  // Releases the hex view's file, then Viewer.Clear deletes the viewer's temporary folder.
  HexView.CloseFile();
  Viewer.Clear();
}

void TLorvexF1::N6Click() { Close(); }

// --- layout ------------------------------------------------------------------

void TLorvexF1::FormResize() {
  if (Width() < kMinFormWidth) SetWidth(ClampFormWidth(Width()));
  int pane = LeftPaneWidthAfterResize(Panel2.Width(), ClientWidth(), Splitter1.Width());
  if (pane != Panel2.Width()) Panel2.SetWidth(pane);
  // Panel8Resize: the query box fills its panel.
  FndStr.SetBounds(2, 2, std::max(0, Panel8.Width() - 4), 300);
}

void TLorvexF1::Splitter1Moved() {
  // The folder column takes the width left over by the other columns within the list's client
  // area.
  std::array<int, 5> widths{};
  for (int c = 0; c < kResultColumns; ++c) widths[static_cast<std::size_t>(c)] = ListView.ColumnWidth(c);
  RECT r;
  ::GetClientRect(ListView.Handle(), &r);
  ListView.SetColumnWidth(kColFolder, FolderColumnWidth(r.right - r.left, widths));
}

void TLorvexF1::StatusBar1MouseMove(int x) {
  std::string previous = StatusBar1.Hint();
  // The hint may be the status panel's path: every hint is in path form.
  std::array<std::string, 8> hints = Texts().panel_hints;
  // Hints and the status text are compared in path form, so a hint that equals the status path
  // matches it.
  for (std::string& h : hints) h = text::PathFromText(h);
  std::string status = StatusBar1.PanelText(engine::kPanelStatus);
  if (!StatusBar1.PanelIsPath(engine::kPanelStatus)) status = text::PathFromText(status);
  std::string hint = StatusBarHint(x, hints, status, previous);
  if (hint != previous) StatusBar1.SetHint(hint, true);
}

// --- the query ---------------------------------------------------------------

void TLorvexF1::FndStrChange() { keychan(); }

void TLorvexF1::FndStrKeyDown(int key) {
  if (key == VK_RETURN) bFindClick();
}

void TLorvexF1::keychan() {
  // The highlight words follow both the query and the case switch. The memo is repainted with
  // them.
  HighlightWords = engine::HighlightWordsFor(FndStr.Utf8Text(), cReg->Checked());
  Memo1.Rehighlight();
}

void TLorvexF1::ParamCheck(win::MenuCommand* item) {
  item->SetChecked(!item->Checked());
  if (item == cReg) keychan();
}

SearchOptions TLorvexF1::CurrentOptions() const {
  SearchOptions o;
  o.TextOnly = cTextOnly->Checked();
  o.Case = cReg->Checked();
  o.WIN = cWIN->Checked();
  o.OEM = cOEM->Checked();
  o.KOI = cKOI->Checked();
  o.ISO = cISO->Checked();
  o.UNI = cUNI->Checked();
  o.UTF8 = cUTF8->Checked();
  o.RTF = cRTF->Checked();
  o.Arhiv = cArh->Checked();
  return o;
}

// --- the run -----------------------------------------------------------------

void TLorvexF1::bFindClick() {
  // A second start is ignored while a search runs or while the find button is disabled.
  if (Engine.SearchRunning || !bFind.Enabled()) return;
  Engine.Request = BuildSearchRequest(FndStr.Utf8Text(), CurrentOptions(), FolderSettings, Options);
  mNas->SetEnabled(false);
  Engine.bFindClick();
  // Once Engine's start call returns, rows still pending are pushed to the list, and the error
  // item follows the ErrorList.
  SyncList();
  UpdateErrorItem();
}

void TLorvexF1::Button6Click() {
  if (!Engine.SearchRunning) return;
  Engine.Button6Click();
}

void TLorvexF1::bPauseClick() { Engine.bPauseClick(); }

void TLorvexF1::UpdateErrorItem() {
  mError->SetVisible(!Engine.ErrorList.empty());
  mError->SetEnabled(!Engine.SearchRunning);
}

void TLorvexF1::mErrorClick() {
  Memo1.SetAllText(ErrorListText(Engine.ErrorList));
}

void TLorvexF1::PumpMessages() {
  // Rows join the list view at most every 100 ms: telling the control about
  // every row costs more than finding it.
  if (::GetTickCount() - last_list_sync_ >= 100) SyncList();
  win::Application::ProcessMessages();
}

void TLorvexF1::SyncList() {
  // Stamps the sync time that PumpMessages measures its 100 ms against. The list is told only when
  // the count changed.
  last_list_sync_ = ::GetTickCount();
  if (ListView.RowCount() != Results.Count()) ListView.SetRowCount(Results.Count());
}

void TLorvexF1::AddResultRow(const engine::ResultItem& item) { Results.Add(RowOf(item)); }

void TLorvexF1::ShowFirstResult() {
  // The list must know the rows before row 0 can be selected and shown.
  SyncList();
  ListView.SetSelected(0);
  ListBoxClick();
}

void TLorvexF1::RecordQuery(const std::string& raw_query) {
  std::vector<std::string> history = FndStr.Utf8Items();
  engine::RecordQueryHistory(history, raw_query);
  FndStr.SetUtf8Items(history);
  FndStr.SetUtf8Text(raw_query);
}

void TLorvexF1::ClearForNewRun() {
  Results.Clear();
  ListView.SetRowCount(0);
  Viewer.Clear();
}

void TLorvexF1::SetPanelText(int panel, const std::string& text) {
  // The status panel shows the engine's StatusText (the folder or archive
  // being searched: a path) between its messages (Windows-1251 text).
  if (panel == engine::kPanelStatus && text == Engine.StatusText) StatusBar1.SetPanelPath(panel, text);
  else StatusBar1.SetPanelText(panel, text);
}

void TLorvexF1::DrawCounter(int panel, std::int64_t value) {
  const std::string text = std::to_string(value);
  // The counter is painted straight onto the status bar at an x from its text width and a y from
  // the height of "H".
  SIZE size = StatusBar1.TextExtent(text);
  SIZE h = StatusBar1.TextExtent("H");
  StatusBar1.PaintText(CounterTextX(panel, size.cx), CounterTextY(StatusBar1.Height(), h.cy), text);
}

void TLorvexF1::EnableRequestControls(bool enabled) {
  bFind.SetEnabled(enabled);
  mFind1->SetEnabled(enabled);
  bDir.SetEnabled(enabled);
  FndStr.SetEnabled(enabled);
  mNas->SetEnabled(enabled);
  Dir2->SetEnabled(enabled);
  for (win::MenuCommand* item : {cTextOnly, cReg, cArh, cWIN, cOEM, cKOI, cISO, cUNI, cUTF8, cRTF})
    item->SetEnabled(enabled);
  bDir.Repaint();
  // The query box lost the focus when it was disabled: typing goes there again.
  if (enabled) FocusQueryIfLost();
}

void TLorvexF1::EnableStop(bool enabled) {
  bStop.SetEnabled(enabled);
  Stop1->SetEnabled(enabled);
}

void TLorvexF1::EnablePause(bool enabled) { bPause.SetEnabled(enabled); }

void TLorvexF1::ShowStopPressed(bool pressed) { bStop.SetDown(pressed); }

void TLorvexF1::ShowPauseGlyph(bool paused) {
  paused_glyph_ = paused;
  bPause.Repaint();
}

void TLorvexF1::SetScreenCursor(engine::ScreenCursor cursor) {
  switch (cursor) {
    case engine::ScreenCursor::Find: win::Screen::SetCustomCursor(cursors_[kCurFind]); break;
    case engine::ScreenCursor::Pause: win::Screen::SetCustomCursor(cursors_[kCurPause]); break;
    case engine::ScreenCursor::Default: win::Screen::SetCursor(win::Cursor::Default); break;
  }
}

void TLorvexF1::DisableNavigation() { SetNavigation({}); }

void TLorvexF1::EnableNextMatch() {
  NavigationState n = Navigation();
  n.next_match = true;
  SetNavigation(n);
}

void TLorvexF1::EnableNextFile() {
  NavigationState n = Navigation();
  n.next_file = true;
  SetNavigation(n);
}

void TLorvexF1::Wait(int milliseconds) { ::Sleep(static_cast<DWORD>(milliseconds)); }

void TLorvexF1::SoundBeep() { ::MessageBeep(0); }

// --- the result list -----------------------------------------------------------

std::string TLorvexF1::RowText(int row, int column) const {
  // Size, date and note are converted into path form for the list, while name and folder are
  // returned as stored.
  if (row < 0 || row >= Results.Count()) return {};
  const ResultRow& r = Results.Row(row);
  switch (column) {
    case kColName: return r.Caption;
    case kColSize: return text::PathFromText(r.SizeText);
    case kColDate: return text::PathFromText(r.DateText);
    case kColFolder: return r.FolderText;
    case kColNote: return text::PathFromText(r.NoteText);
    default: return {};
  }
}

void TLorvexF1::ListViewColumnClick(int column) {
  int selected = ListView.Selected();
  // order[i] is the old index of the row now at position i. With the selection at 3 and order {3,
  // 0, 1, 2}, row 0 is selected, so the same row stays selected.
  std::vector<std::size_t> order = Results.ColumnClick(column);
  if (selected >= 0) {
    for (std::size_t i = 0; i < order.size(); ++i)
      if (order[i] == static_cast<std::size_t>(selected)) {
        ListView.SetSelected(static_cast<int>(i));
        break;
      }
  }
  ListView.Refresh();
}

void TLorvexF1::ListViewClick() {
  // Options.DblClick decides whether a single click or only a double click shows the row.
  if (!Options.DblClick) ListBoxClick();
}

void TLorvexF1::ListViewDblClick() {
  if (Options.DblClick) ListBoxClick();
}

void TLorvexF1::ListViewKeyPress(int ch) {
  // Both Enter (13) and Space (32) show the selected row.
  if (ch == 13 || ch == 32) ListBoxClick();
}

void TLorvexF1::mDelSpClick() { RemoveRow(ListView.Selected()); }

void TLorvexF1::RemoveRow(int row) {
  // When RemoveFound refuses the row, nothing changes. Otherwise the found counter panel is set
  // from Engine.FilesFound.
  if (!Results.RemoveFound(row, Engine.FilesFound)) return;
  ListView.SetSelected(-1);
  SyncList();
  ListView.Refresh();
  StatusBar1.SetPanelText(engine::kPanelFound, std::to_string(Engine.FilesFound));
}

void TLorvexF1::Command1Click() {
  // The list commands are available only while the find button is enabled (no search running), and
  // Save also needs rows.
  const bool idle = bFind.Enabled();
  mLoadList->SetEnabled(idle);
  mSaveList->SetEnabled(idle && Results.Count() > 0);
}

void TLorvexF1::PopupMenu3Popup() {
  const bool idle = bFind.Enabled();
  N13->SetEnabled(idle);
  N12->SetEnabled(idle && Results.Count() > 0);
  mDelSp->SetEnabled(ListView.Selected() >= 0);
  FileMenuPopup();
}

void TLorvexF1::N7Click() {
  ViewMenuState state = ViewMenuOnOpen(Viewer.TickedCodePage(), HexMode(), !Engine.ErrorList.empty(),
                                       Engine.SearchRunning);
  // Text, at index 0, is always enabled. The converted formats follow the view state.
  for (std::size_t i = 1; i < FormatItems.size(); ++i) FormatItems[i]->SetEnabled(state.converted_formats);
  mError->SetVisible(state.error_visible);
  mError->SetEnabled(state.error_enabled);
  mNas->SetEnabled(state.more_settings);
}

std::string TLorvexF1::ListFolder() {
  dialogs::IniSettingsStore store(settings_path_);
  return ListDialogFolder(dialogs::ReadListFolder(store), win::DocumentsFolder(),
                          [](const std::string& folder) { return os::IsDirectory(folder); });
}

void TLorvexF1::RememberListFolder(const std::string& list_path) {
  // A failed write is not reported: the dialog then starts in Documents.
  dialogs::IniSettingsStore store(settings_path_);
  dialogs::WriteListFolder(store, os::FolderOf(list_path));
}

void TLorvexF1::N12Click() {
  win::FileDialogRequest request;
  request.save = true;
  request.filter = Texts().list_filter;
  request.default_ext = "lst";
  // The file is named after the query.
  request.file_name = FndStr.Utf8Text() + ".lst";  // the query names the file
  request.initial_dir = ListFolder();
  std::string path = win::RunFileDialog(Handle(), request);
  if (path.empty()) return;
  RememberListFolder(path);
  const double now = os::LocalNow();
  std::string text = BuildListFile(FndStr.Utf8Text(), Results.Rows(), Options.SaveArh,
                                   engine::DateText(now));
  if (!os::WriteWholeFile(path, text)) {
    // The system's message for the last error is shown above the path that could not be written.
    wchar_t message[512] = {};
    ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                     ::GetLastError(), 0, message, sizeof message / sizeof message[0], nullptr);
    win::MessageBoxPath(Handle(), os::PathFromWide(message) + "\r\n" + path,
                        win::Application::Title(), MB_OK | MB_ICONERROR);
  }
}

void TLorvexF1::N13Click() {
  win::FileDialogRequest request;
  request.filter = Texts().list_filter;
  request.initial_dir = ListFolder();
  std::string path = win::RunFileDialog(Handle(), request);
  if (path.empty()) return;
  RememberListFolder(path);
  // Redraw is off and the hourglass is shown while loading. Both are put back even when the file
  // cannot be read.
  ListView.SetRedraw(false);
  win::Screen::SetCursor(win::Cursor::HourGlass);
  LoadedList loaded;
  // A file that cannot be read loads nothing and says nothing.
  if (ReadListFile(path, loaded)) {
    Results.Clear();
    ListView.SetRowCount(0);
    Viewer.Clear();
    DisableNavigation();
    win::Application::ProcessMessages();
    FndStr.SetUtf8Text(loaded.query);
    for (ResultRow& row : loaded.rows) Results.Add(std::move(row));
    // The found counter starts from the loaded row count, so later removals count down from it.
    Engine.FilesFound = Results.Count();
    StatusBar1.SetPanelText(engine::kPanelFound, std::to_string(Results.Count()));
    StatusBar1.SetPanelText(engine::kPanelRow, "1");
    for (int panel : {engine::kPanelSeen, engine::kPanelExamined, engine::kPanelExtracted}) StatusBar1.SetPanelText(panel, "0");
    StatusBar1.SetPanelText(engine::kPanelStatus, "");
    SyncList();
    win::Application::ProcessMessages();
    // Recomputes the highlight words for the loaded query before the first row is shown.
    keychan();
    ListView.SetSelected(0);
    ListBoxClick();
  }
  win::Screen::SetCursor(win::Cursor::Default);
  ListView.SetRedraw(true);
}

// --- folders, help ------------------------------------------------------------

void TLorvexF1::mdhot1Click() {
  if (bDir.Enabled()) bDir.PressAndRelease();
}

void TLorvexF1::PopupMenu4Popup() {
  // Only the folder entries are rebuilt; the first two entries stay.
  PopupMenu4.DeleteItemsFrom(2);
  for (std::size_t i = 0; i < FolderSettings.Folders.size(); ++i) {
    const dialogs::FolderEntry& f = FolderSettings.Folders[i];
    win::MenuItem* item = PopupMenu4.AddPathItem(f.Path);
    item->SetChecked(f.Ticked);
    // The menu index carries the two fixed entries, and ItemSel subtracts them again.
    const int index = static_cast<int>(i) + 2;
    item->OnClick = [this, index] { ItemSel(index); };
  }
}

void TLorvexF1::ItemSel(int index) {
  const int folder = index - 2;
  // An index that no longer names a folder does nothing.
  if (folder < 0 || folder >= static_cast<int>(FolderSettings.Folders.size())) return;
  dialogs::ToggleFolderTick(FolderSettings.Folders, static_cast<std::size_t>(folder), FolderSettings.SubDir);
  UpdateCaption();
  // Kept as the folder dialog's OK keeps it (a failed write is not reported).
  dialogs::IniSettingsStore store(settings_path_);
  dialogs::WriteFolderList(store, FolderSettings.Folders);
}

void TLorvexF1::N24Click() {
  // The help is a page beside the program, opened by the shell by its full
  // path (so no other folder is searched for it).
  const MainTexts& t = Texts();
  const std::string help = ProgramFolder() + t.help_file;
  if (!os::PathExists(help)) {
    win::MessageBoxPath(Handle(), text::PathFromText(t.help_missing) + help, win::Application::Title(),
                        MB_OK | MB_ICONWARNING);
    return;
  }
  if (!win::ShellExecuteVerb(Handle(), "open", help))
    win::MessageBoxPath(Handle(), text::PathFromText(t.help_not_opened) + help, win::Application::Title(),
                        MB_OK | MB_ICONWARNING);
}

}  // namespace mainwindow
