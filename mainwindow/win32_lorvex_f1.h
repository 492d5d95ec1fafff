// TLorvexF1: Lorvex's main window. The query box and toolbar on top, the
// result list on the left, the viewer on the right, the status bar below.
// Decisions live in the portable files beside it (result_list, list_file,
// window_layout, search_options) and in the search engine.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "controls/win32_kt_gr_button.h"
#include "controls/win32_hex_view.h"
#include "controls/win32_kt_list_view.h"
#include "controls/win32_text_view.h"
#include "dialogs/lorvex_settings.h"
#include "dialogs/win32_lorvex_options.h"
#include "dialogs/win32_lorvex_sel_dir.h"
#include "engine/query.h"
#include "engine/search_engine.h"
#include "mainwindow/result_list.h"
#include "mainwindow/search_options.h"
#include "mainwindow/view_commands.h"
#include "mainwindow/view_loader.h"
#include "mainwindow/viewer_model.h"
#include "win/combo_box.h"
#include "win/form.h"
#include "win/main_menu.h"
#include "win/panel.h"
#include "win/popup_menu.h"
#include "win/screen.h"
#include "win/speed_button.h"
#include "win/splitter.h"
#include "win/standard_controls.h"
#include "win/status_bar.h"
#include "win/tool_tip.h"

namespace mainwindow {

class TLorvexF1 : public win::Form, public engine::SearchHost, public ViewerHost {
 public:
  // Reads its settings from `settings_path` ("Lorvex.ini" beside the
  // program by default).
  explicit TLorvexF1(std::string settings_path = DefaultSettingsPath());
  ~TLorvexF1() override;

  static std::string DefaultSettingsPath();
  static std::string ProgramFolder();

  // --- controls, by their names on the form ---------------------------------
  win::Panel Panel1{this};  // toolbar strip
  win::Panel Panel6{&Panel1};
  controls::TKtGrButton bDir{&Panel6};
  win::Panel Panel7{&Panel1};
  win::SpeedButton bFind, bFD, bFindN, bFindP, bFU, bPause, bStop;
  win::Panel Panel8{&Panel1};
  win::ComboBox FndStr{&Panel8, 20};
  win::StatusBar StatusBar1{this};
  win::Panel Panel2{this};
  controls::TKtListView ListView{&Panel2};
  win::Splitter Splitter1{this, &Panel2, 9, 1};
  win::Panel Panel3{this};
  win::Panel Panel9{&Panel3};  // the path panel holding Label1
  win::Label Label1;
  controls::TTextView Memo1{&Panel3};
  controls::THexView HexView{&Panel3};

  win::MainMenu MainMenu1;
  win::MenuCommand *Dir2 = nullptr, *mLoadList = nullptr, *mSaveList = nullptr, *N6 = nullptr;
  std::array<win::MenuCommand*, 5> FormatItems{};  // TEXT2, EMail1, News1, HTML1, RTF1
  win::MenuCommand* mHex = nullptr;
  std::array<win::MenuCommand*, 6> CodePageItems{};  // mWin1, mOem1, mKoi1, mISO1, mUNI, mUTF8
  win::MenuCommand *mQView = nullptr, *mWw = nullptr, *mError = nullptr, *mNas = nullptr;
  win::MenuCommand *cTextOnly = nullptr, *cReg = nullptr, *cWIN = nullptr, *cOEM = nullptr,
                   *cKOI = nullptr, *cISO = nullptr, *cUNI = nullptr, *cUTF8 = nullptr, *cRTF = nullptr,
                   *cArh = nullptr;
  win::MenuCommand *mFind1 = nullptr, *mFD = nullptr, *Next2 = nullptr, *Prev2 = nullptr,
                   *mFU = nullptr, *Stop1 = nullptr;
  win::MenuCommand *N24 = nullptr, *About2 = nullptr, *mdhot1 = nullptr;
  win::PopupMenu PopupMenu3;  // the result list's row menu
  win::MenuItem *N12 = nullptr, *N13 = nullptr, *mDelSp = nullptr;
  win::MenuItem *Open1f = nullptr, *mOpArh = nullptr, *N18 = nullptr, *mSend = nullptr,
                *mCopyF1 = nullptr, *mCopyAF = nullptr, *mRenam = nullptr, *mDel = nullptr;
  win::PopupMenu* mSendMenu = nullptr;  // the Send To entries
  win::PopupMenu PopupMenu4;  // the folder button's menu
  win::PopupMenu PopupMenu1;  // the memo's menu
  win::MenuItem *mCopy2 = nullptr, *mSelAl2 = nullptr, *mSaveTxt = nullptr;
  win::PopupMenu PopupMenu2;  // the hex view's menu
  win::MenuItem *mhCopyH = nullptr, *mhCopy = nullptr;

  // --- state ------------------------------------------------------------------
  ResultList Results;
  engine::SearchEngine Engine{*this};
  dialogs::MainWindowSettings Settings;
  // The folder dialog's and the options dialog's values: the live store of
  // the search request.
  dialogs::FolderDialogSettings FolderSettings;
  dialogs::OptionsSettings Options;
  std::vector<engine::HighlightWord> HighlightWords;
  // What the viewer shows and its commands' steps; this form is its host.
  ViewerModel Viewer{*this, Results, Engine.ErrorList};
  // The folder dialog and the options dialog, alive as long as the window.
  std::unique_ptr<dialogs::TLorvexSelDir> SelDir;
  std::unique_ptr<dialogs::TLorvexOptions> OptionsDlg;
  std::string SendToDir;  // the user's Send To folder, with a trailing separator

  // --- handlers ---------------------------------------------------------------
  void FormCreate();
  void FormShow();
  void FormCloseQuery(bool& can_close);
  void FormResize();
  void Splitter1Moved();
  void StatusBar1MouseMove(int x);
  void FndStrChange();
  void FndStrKeyDown(int key);
  void keychan();
  void ParamCheck(win::MenuCommand* item);
  void bFindClick();
  void Button6Click();
  void bPauseClick();
  void Command1Click();
  void N7Click();
  void N12Click();
  void N13Click();
  // Where the list files' dialogs start, and remembering the folder of a
  // list saved or loaded.
  std::string ListFolder();
  void RememberListFolder(const std::string& list_path);
  void N6Click();
  void N24Click();
  void mErrorClick();
  void mdhot1Click();
  void mDelSpClick();
  void PopupMenu3Popup();
  void PopupMenu4Popup();
  void ItemSel(int index);
  void ListViewColumnClick(int column);
  void ListViewClick();
  void ListViewDblClick();
  void ListViewKeyPress(int ch);
  // --- the viewer (the steps are Viewer's) ----------------------------------
  // Shows the selected row (or `path` instead of its row path), at its first
  // match or, with `go_to_first` false, its last.
  void ListBoxClick(const std::string& path = "", bool go_to_first = true) { Viewer.ShowRow(path, go_to_first); }
  void VID2(ViewFormat format) { Viewer.ChooseFormat(format); }
  void COD(ViewCodePage page) { Viewer.ChooseCodePage(page); }
  void mHexClick() { Viewer.ToggleHex(); }
  void bWwClick();
  void mQViewClick();
  void Memo1SelectionChange();
  void PopupMenu1Popup();
  void mCopy2Click();
  void mSelAl2Click();
  void mSaveTxtClick();
  void PopupMenu2Popup();
  void mhCopyHClick();
  void mhCopyClick();
  // Next and previous match, moving on to the next or previous file when
  // `move_on` and none is left.
  void fnd2(bool move_on) { Viewer.FindMatch(Direction::Forward, move_on); }
  void fndp2(bool move_on) { Viewer.FindMatch(Direction::Backward, move_on); }
  void Button2Click() { fnd2(true); }
  void Button5Click() { fndp2(true); }
  void CenterLine();
  void bFDClick() { Viewer.ShowNextRow(); }
  // `from_button`: the toolbar button (show the previous file at its last
  // match) rather than the menu item.
  void bFUClick(bool from_button) { Viewer.ShowPreviousRow(!from_button); }
  ViewFormat TickedFormat() const { return Viewer.TickedFormat(); }
  ViewCodePage TickedCodePage() const { return Viewer.TickedCodePage(); }
  bool HexMode() const { return Viewer.HexMode(); }
  // --- the dialogs (win32_lorvex_f1_dialogs.cpp) ------------------------------
  void CreateDialogs();
  void Button3Click();
  void mNasClick();
  void About1Click();
  void ApplyLook();
  // --- the row menu's file commands (win32_lorvex_f1_fileops.cpp) ------------
  void BuildRowMenu();
  void FileMenuPopup();
  void Open1fClick();
  void mOpArhClick();
  void N18Click();
  void mSendClick();
  void SendTo(const std::string& caption);
  void mCopyF1Click();
  void mCopyAFClick();
  void mRenamClick();
  void mDelClick();
  void DeleteDir(const std::string& folder);
  // The file behind a row: the row path, or for an archive row the member
  // extracted again (the archive itself when that fails).
  std::string FileOfRow(int row);

  // The search options as the menu items show them.
  SearchOptions CurrentOptions() const;
  // Removes a row of the list, the found-files counter and panel in step.
  void RemoveRow(int row) override;
  // The row a list shows; the list view asks for its texts.
  std::string RowText(int row, int column) const;
  // Brings the list view up to the rows of the model.
  void SyncList();
  // The caption from the folder list and the masks.
  void UpdateCaption();
  const std::string& SettingsPath() const { return settings_path_; }

  // engine::SearchHost
  void PumpMessages() override;
  void AddResultRow(const engine::ResultItem& item) override;
  void ShowFirstResult() override;
  void RecordQuery(const std::string& raw_query) override;
  void ClearForNewRun() override;
  void SetPanelText(int panel, const std::string& text) override;
  void DrawCounter(int panel, std::int64_t value) override;
  void EnableRequestControls(bool enabled) override;
  void EnableStop(bool enabled) override;
  void EnablePause(bool enabled) override;
  void ShowStopPressed(bool pressed) override;
  void ShowPauseGlyph(bool paused) override;
  void SetScreenCursor(engine::ScreenCursor cursor) override;
  void DisableNavigation() override;
  void EnableNextMatch() override;
  void EnableNextFile() override;
  void Wait(int milliseconds) override;
  void SoundBeep() override;

  // ViewerHost
  void ShowText(std::u16string text) override;
  const std::u16string& Text() const override { return Memo1.AllText(); }
  MemoSelection Selection() const override;
  void Select(MemoSelection selection) override;
  std::int64_t TopLine() const override { return Memo1.TopLine(); }
  void SetTopLine(std::int64_t line) override;
  void CenterCaretLine() override { CenterLine(); }
  std::int64_t CaretLine() const override { return Memo1.LineOfCaret(); }
  std::int64_t CaretColumn() const override { return Memo1.ColumnOfCaret(); }
  controls::HexViewModel& Hex() override { return HexView.Model(); }
  void OpenHex(const std::string& path) override { HexView.OpenFile(path); }
  void CloseHex() override { HexView.CloseFile(); }
  void RepaintHex() override { HexView.Repaint(); }
  void ShowHexView(bool on) override;
  void FocusView(bool hex) override;
  void SetPanel(engine::StatusPanel panel, const std::string& text) override;
  void SetShownPath(const std::string& row_path) override { Label1.SetPathCaption(row_path); }
  void TickFormat(ViewFormat format) override;
  void TickCodePage(ViewCodePage page) override;
  void TickHex(bool on) override;
  NavigationState Navigation() const override;
  void SetNavigation(const NavigationState& state) override;
  std::string Query() const override { return FndStr.Utf8Text(); }
  bool CaseSensitive() const override { return cReg->Checked(); }
  int SelectedRow() const override { return ListView.Selected(); }
  void SelectRow(int row) override { ListView.SetSelected(row); }
  void ProcessMessages() override;
  void ShowMessage(const std::string& text) override;
  int ShowCursor(ViewerCursor cursor) override;
  void RestoreCursor(int previous) override;
  ViewExtraction ExtractMember(const std::string& row_path) override;
  void DeleteFolder(const std::string& folder) override { DeleteDir(folder); }
  RichTextReader* Rtf() override;

 private:
  void BuildMenus();
  void BuildViewer();
  void CopyToClipboard(const std::string& text);
  void BuildToolbar();
  void ApplySettings();
  void CollectSettings();
  void UpdateErrorItem();
  // The keyboard to the query box; the second only when no control of the
  // active window holds it.
  void FocusQuery();
  void FocusQueryIfLost();

  std::string settings_path_;
  win::ToolTip hints_{Handle()};
  std::array<HCURSOR, 8> cursors_{};  // by screen-cursor number 1..7
  // The cursors ShowCursor put aside, innermost last; a program cursor (the
  // search's, the pause's) comes back as itself.
  struct SavedCursor {
    win::Cursor cursor;
    void* custom;
  };
  std::vector<SavedCursor> saved_cursors_;
  bool paused_glyph_ = false;
  HFONT memo_font_ = nullptr, hex_font_ = nullptr;
  unsigned long last_list_sync_ = 0;
};

}  // namespace mainwindow
