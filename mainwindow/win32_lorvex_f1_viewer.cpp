// The right pane of TLorvexF1: showing the selected row as text or hex,
// formats and display code pages, the viewer's commands, and next/previous
// match and file.
#include <windows.h>

#include "mainwindow/main_texts.h"
#include "mainwindow/match_search.h"
#include "mainwindow/view_format.h"
#include "mainwindow/viewer_texts.h"
#include "mainwindow/win32_lorvex_f1.h"
#include "os/file.h"
#include "os/fs_write.h"
#include "os/path.h"
#include "win/application.h"
#include "win/file_dialog.h"
#include "win/message_box.h"
#include "win/rich_text.h"
#include "win/screen.h"

namespace mainwindow {

namespace {

// The hidden rich-edit control that turns RTF into plain paragraphs.
class RichEditReader final : public RichTextReader {
 public:
  std::string PlainText(const std::string& path) override {
    std::string rtf;
    if (!os::ReadWholeFile(path, rtf)) return {};
    return win::RtfPlainText(rtf);
  }
};

const ViewFormat kFormats[] = {ViewFormat::Text, ViewFormat::EMail, ViewFormat::News,
                               ViewFormat::Html, ViewFormat::Rtf};
const ViewCodePage kPages[] = {ViewCodePage::Windows1251, ViewCodePage::Oem866,
                               ViewCodePage::Koi8r, ViewCodePage::Iso88595,
                               ViewCodePage::Unicode};

}  // namespace

// The screen cursor for the time of one command, put back as it was.
class TLorvexF1::CursorScope {
 public:
  CursorScope(TLorvexF1& form, int number) : previous_(win::Screen::GetCursor()) {
    (void)form;
    win::Screen::SetCustomCursor(form.cursors_[static_cast<std::size_t>(number)]);
    previous_custom_ = previous_ == win::Cursor::Custom;
  }
  ~CursorScope() {
    if (!previous_custom_) win::Screen::SetCursor(previous_);
  }
  CursorScope(const CursorScope&) = delete;
  CursorScope& operator=(const CursorScope&) = delete;

 private:
  win::Cursor previous_;
  bool previous_custom_ = false;
};

void TLorvexF1::BuildViewer() {
  const MainTexts& t = Texts();
  HexView.SetVisible(false);
  Memo1.SetPopupMenu(&PopupMenu1);
  HexView.SetPopupMenu(&PopupMenu2);
  Memo1.OnSelectionChange = [this] { Memo1SelectionChange(); };
  Memo1.HighlightRanges = [this](long from, long to) {
    std::vector<std::pair<long, long>> out;
    if (from < 0 || from >= static_cast<long>(Memo1.AllText().size()) || HighlightWords.empty())
      return out;
    std::string_view part(Memo1.AllText());
    to = std::min<long>(to, static_cast<long>(part.size()));
    part = part.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    for (const TextRange& r : HighlightRanges(part, HighlightWords))
      out.emplace_back(from + static_cast<long>(r.start), static_cast<long>(r.length));
    return out;
  };
  HexView.OnStatusOffset = [this](const std::string& text) { StatusBar1.SetPanelText(2, text); };
  HexView.OnClick = [this] {
    if (!Engine.SearchRunning && win::Screen::GetCursor() == win::Cursor::Custom)
      win::Screen::SetCursor(win::Cursor::Default);
  };

  mCopy2 = PopupMenu1.AddItem(t.copy + "\tCtrl+C");
  mSelAl2 = PopupMenu1.AddItem(t.select_all + "\tCtrl+A");
  mSaveTxt = PopupMenu1.AddItem(t.save_text);
  mCopy2->OnClick = [this] { mCopy2Click(); };
  mSelAl2->OnClick = [this] { mSelAl2Click(); };
  mSaveTxt->OnClick = [this] { mSaveTxtClick(); };
  PopupMenu1.OnPopup = [this] { PopupMenu1Popup(); };
  mhCopyH = PopupMenu2.AddItem(t.copy_hex + "\tCtrl+C");
  mhCopy = PopupMenu2.AddItem(t.copy_as_text);
  mhCopyH->OnClick = [this] { mhCopyHClick(); };
  mhCopy->OnClick = [this] { mhCopyClick(); };
  PopupMenu2.OnPopup = [this] { PopupMenu2Popup(); };
}

// --- check marks and commands' enabling ----------------------------------------

void TLorvexF1::TickFormat(ViewFormat format) {
  ticked_format_ = format;
  for (std::size_t i = 0; i < FormatItems.size(); ++i) FormatItems[i]->SetChecked(kFormats[i] == format);
}

void TLorvexF1::TickCodePage(ViewCodePage page) {
  ticked_page_ = page;
  for (std::size_t i = 0; i < CodePageItems.size(); ++i) CodePageItems[i]->SetChecked(kPages[i] == page);
}

NavigationState TLorvexF1::Navigation() const {
  NavigationState n;
  n.previous_file = bFU.Enabled();
  n.previous_match = bFindP.Enabled();
  n.next_file = bFD.Enabled();
  n.next_match = bFindN.Enabled();
  return n;
}

void TLorvexF1::SetNavigation(const NavigationState& n) {
  bFU.SetEnabled(n.previous_file);
  mFU->SetEnabled(n.previous_file);
  bFindP.SetEnabled(n.previous_match);
  Prev2->SetEnabled(n.previous_match);
  bFD.SetEnabled(n.next_file);
  mFD->SetEnabled(n.next_file);
  bFindN.SetEnabled(n.next_match);
  Next2->SetEnabled(n.next_match);
}

void TLorvexF1::ShowHex(bool on) {
  HexView.SetVisible(on);
  Memo1.SetVisible(!on);
  Panel3.Realign();
}

void TLorvexF1::ClearView() {
  Memo1.Clear();
  HexView.CloseFile();
  if (!ViewTempDir.empty()) DeleteDir(ViewTempDir);
  ViewedPath.clear();
  ViewExtractPath.clear();
  ViewTempDir.clear();
  Label1.SetCaption("");
}

// --- showing a row --------------------------------------------------------------

void TLorvexF1::ListBoxClick(const std::string& path, bool go_to_first) {
  const int row = ListView.Selected();
  if (row < 0 || row >= Results.Count()) return;
  std::string text = path.empty() ? RowPath(Results.Row(row)) : path;
  if (text == Label1.Text() && Memo1.TextLength() > 0) return;
  HexView.Model().FreeFile();
  CursorScope cursor(*this, 2);
  Label1.SetCaption(text);
  win::Application::ProcessMessages();
  if (text.find('<') != std::string::npos) {
    // The member is extracted again (the previous "~" folder goes first);
    // when that fails the archive file itself is shown.
    FileFromArh(text);
    text = ViewExtractPath.empty() ? ArchivePathOfRow(text) : ViewExtractPath;
  } else if (!ViewTempDir.empty()) {
    DeleteDir(ViewTempDir);
    ViewTempDir.clear();
    ViewExtractPath.clear();
  }
  ViewedPath = text;
  if (!os::PathExists(text) || os::IsDirectory(text)) {
    win::MessageBoxText(Handle(), MissingFileMessage(text), win::Application::Title(), MB_OK);
    ViewedPath.clear();
    Results.Remove(row);
    if (Engine.FilesFound > 0) --Engine.FilesFound;
    ListView.SetSelected(-1);
    SyncList();
    ListView.Refresh();
    StatusBar1.SetPanelText(0, std::to_string(Engine.FilesFound));
    return;
  }
  const std::string note = Results.Row(row).NoteText;
  if (HexMode()) {
    VID(ViewFormat::Hex, ViewedPath, note);
  } else {
    std::string head = ReadFormatHead(ViewedPath, Engine.ErrorList);
    VID(DetectFormat(head, ViewedPath), ViewedPath, note);
  }
  SetNavigation(NavigationAfterShow(row, Results.Count(), Navigation()));
  StatusBar1.SetPanelText(1, std::to_string(row + 1));
  switch (PositioningAfterShow(go_to_first, mQView->Checked())) {
    case ShowPositioning::FirstMatch:
      fnd2(false);
      break;
    case ShowPositioning::LastMatch:
      if (HexMode()) HexView.Model().GotoOffset(HexView.Model().DataSize() - 1);
      else Memo1.SetSelection(Memo1.TextLength(), 0);
      fndp2(false);
      break;
    case ShowPositioning::Start:
      break;
  }
}

void TLorvexF1::VID(ViewFormat format, const std::string& file, const std::string& page) {
  if (format != ViewFormat::Hex) TickFormat(format);
  if (file.empty()) return;
  Memo1.Clear();
  if (format == ViewFormat::Hex) {
    TickCodePage(ChooseHexCodePage(page, ticked_page_));
    StatusBar1.SetPanelText(4, CodePagePanelText(ticked_page_));
    HexView.Model().code_page = ticked_page_;
    HexView.OpenFile(file);
    StatusBar1.SetPanelText(3, FormatPanelText(ViewFormat::Hex));
    return;
  }
  RichEditReader rtf;
  ViewedText shown = LoadViewText(format, file, page, ticked_page_, &rtf, Engine.ErrorList);
  StatusBar1.SetPanelText(3, FormatPanelText(shown.panel_format));
  TickCodePage(shown.code_page);
  StatusBar1.SetPanelText(4, CodePagePanelText(shown.code_page));
  Memo1.SetAllText(std::move(shown.text));
  Memo1.SetSelection(0, 0);
}

void TLorvexF1::VID2(ViewFormat format) { VID(format, ViewedPath, "0"); }

void TLorvexF1::COD(ViewCodePage page) {
  TickCodePage(page);
  if (page == ViewCodePage::Unicode) TickFormat(ViewFormat::Text);
  StatusBar1.SetPanelText(4, CodePagePanelText(page));
  const std::string name(controls::ViewCodePageName(page));
  const bool hex = HexMode();
  if (hex) {
    controls::HexViewModel& m = HexView.Model();
    const std::int64_t start = m.CursorOffset(), end = m.OtherEnd(), top = m.TopRow();
    m.code_page = page;
    VID(ViewFormat::Hex, ViewedPath, name);
    m.SetTopRow(top);
    m.GotoOffset(start);
    if (end != start) m.SelectTo(end);
    HexView.Repaint();
    return;
  }
  TextPosition at = RememberTextPosition({Memo1.Caret(), Memo1.SelectionLength()},
                                         Memo1.TopLine(), Memo1.TextLength());
  VID(FormatAfterCodePageChange(false, ticked_format_, page), ViewedPath, name);
  if (page != ViewCodePage::Unicode) {
    Memo1.SetSelection(static_cast<long>(at.caret), static_cast<long>(at.length));
    Memo1.SetTopLine(static_cast<int>(at.top_line));
  }
}

void TLorvexF1::mHexClick() {
  const bool on = !mHex->Checked();
  mHex->SetChecked(on);
  for (win::MenuCommand* item : FormatItems) item->SetEnabled(!on);
  if (on) {
    HexView.CloseFile();
    ShowHex(true);
    HexRange r = HexRangeFromMemo({Memo1.Caret(), Memo1.SelectionLength()});
    Memo1.Clear();
    StatusBar1.SetPanelText(2, ViewTexts().hex_offset_reset);
    if (!ViewedPath.empty()) VID(ViewFormat::Hex, ViewedPath, "");
    if (CarriesSelection(ticked_format_, ticked_page_, r.first)) {
      HexView.Model().GotoOffset(r.first);
      HexView.Model().SelectTo(r.last);
      ::SetFocus(HexView.Handle());
    }
    HexView.Repaint();
    return;
  }
  ShowHex(false);
  MemoSelection sel = MemoSelectionFromHex(HexView.Model().CursorOffset(), HexView.Model().OtherEnd());
  const std::int64_t first = HexView.Model().CursorOffset();
  StatusBar1.SetPanelText(2, ViewTexts().text_position_reset);
  const bool quick = mQView->Checked();
  if (ticked_format_ == ViewFormat::Text) mQView->SetChecked(false);
  Label1.SetCaption("");  // shown again, not skipped as the row already shown
  ListBoxClick("", true);
  mQView->SetChecked(quick);
  if (CarriesSelection(ticked_format_, ticked_page_, first)) {
    Memo1.SetSelection(static_cast<long>(sel.caret), static_cast<long>(sel.length));
    CenterLine();
    ::SetFocus(Memo1.Handle());
  }
}

void TLorvexF1::bWwClick() {
  mWw->SetChecked(!mWw->Checked());
  Memo1.SetWordWrap(mWw->Checked());
  Memo1SelectionChange();
}

void TLorvexF1::mQViewClick() { mQView->SetChecked(!mQView->Checked()); }

void TLorvexF1::Memo1SelectionChange() {
  StatusBar1.SetPanelText(2, CaretPositionText(Memo1.LineOfCaret() + 1, Memo1.ColumnOfCaret()));
  if (!Engine.SearchRunning && win::Screen::GetCursor() == win::Cursor::Custom)
    win::Screen::SetCursor(win::Cursor::Default);
}

// --- the memo's and the hex view's menus -------------------------------------------

void TLorvexF1::PopupMenu1Popup() {
  const bool has_text = Memo1.TextLength() > 0;
  mCopy2->SetEnabled(has_text && Memo1.SelectionLength() != 0);
  mSelAl2->SetEnabled(has_text);
  mSaveTxt->SetEnabled(has_text);
}

void TLorvexF1::mCopy2Click() {
  if (Memo1.SelectionLength() != 0) Memo1.CopySelection();
}

void TLorvexF1::mSelAl2Click() { Memo1.SelectAll(); }

void TLorvexF1::mSaveTxtClick() {
  win::FileDialogRequest request;
  request.save = true;
  request.filter = ViewTexts().save_filter;
  request.default_ext = ViewTexts().save_default_ext;
  request.file_name = ProposedTextName(Label1.Text());
  std::string path = win::RunFileDialog(Handle(), request);
  if (path.empty()) return;
  if (os::PathExists(path) &&
      win::MessageBoxText(Handle(), ReplaceFileQuestion(os::NameOf(path)), win::Application::Title(),
                          MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  if (!os::WriteWholeFile(path, Memo1.AllText())) win::MessageBoxText(Handle(), path, win::Application::Title(), MB_OK | MB_ICONERROR);
}

void TLorvexF1::PopupMenu2Popup() {
  const bool in_selection = HexView.Model().CursorInSelection();
  mhCopyH->SetEnabled(in_selection);
  mhCopy->SetEnabled(in_selection);
}

void TLorvexF1::CopyToClipboard(const std::string& text) {
  if (text.empty() || !::OpenClipboard(Handle())) return;
  ::EmptyClipboard();
  if (HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
    char* bytes = static_cast<char*>(::GlobalLock(memory));
    std::copy(text.begin(), text.end(), bytes);
    bytes[text.size()] = '\0';
    ::GlobalUnlock(memory);
    if (!::SetClipboardData(CF_TEXT, memory)) ::GlobalFree(memory);
  }
  ::CloseClipboard();
}

void TLorvexF1::mhCopyHClick() { CopyToClipboard(HexView.Model().CopyAsHex()); }
void TLorvexF1::mhCopyClick() { CopyToClipboard(HexView.Model().CopyAsText()); }

// --- next and previous match and file ----------------------------------------------

void TLorvexF1::CenterLine() {
  RECT r;
  ::GetClientRect(Memo1.Handle(), &r);
  if (auto top = CenteredTopLine(Memo1.LineOfCaret(), r.bottom, Memo1.LineHeight()))
    Memo1.SetTopLine(static_cast<int>(*top));
  Memo1.ScrollCaretIntoView();
}

void TLorvexF1::fnd2(bool move_on) {
  NavigationState n = Navigation();
  n.previous_match = true;
  SetNavigation(n);
  CursorScope cursor(*this, 4);
  bool found = false;
  if (HexMode()) {
    found = HexView.Model().FindNext(FndStr.Text(), cReg->Checked());
    if (!found) HexView.Model().ClearSelection(true);
    HexView.Repaint();
  } else {
    std::vector<SearchTerm> terms = NavigationTerms(FndStr.Text(), cReg->Checked());
    if (terms.empty() || Memo1.AllText().empty()) return;
    const std::size_t from = NextSearchFrom({Memo1.Caret(), Memo1.SelectionLength()});
    if (auto m = FindNextMatch(Memo1.AllText(), from, terms)) {
      MemoSelection sel = SelectForward(*m);
      Memo1.SetSelection(static_cast<long>(sel.caret), static_cast<long>(sel.length));
      CenterLine();
      found = true;
    } else {
      Memo1.SetSelection(Memo1.Caret(), 0);
    }
  }
  n = Navigation();
  if (!found && move_on && n.next_file) {
    bFDClick();
    n = Navigation();
    n.next_match = true;
    SetNavigation(n);
    return;
  }
  n.next_match = found;
  SetNavigation(n);
}

void TLorvexF1::fndp2(bool move_on) {
  NavigationState n = Navigation();
  n.next_match = true;
  SetNavigation(n);
  CursorScope cursor(*this, 4);
  bool found = false;
  if (HexMode()) {
    found = HexView.Model().FindPrevious(FndStr.Text(), cReg->Checked());
    if (!found) HexView.Model().ClearSelection(true);
    HexView.Repaint();
  } else {
    std::vector<SearchTerm> terms = NavigationTerms(FndStr.Text(), cReg->Checked());
    if (terms.empty()) return;
    const std::size_t from = PreviousSearchFrom({Memo1.Caret(), Memo1.SelectionLength()});
    if (auto m = FindPreviousMatch(Memo1.AllText(), from, terms)) {
      MemoSelection sel = SelectBackward(*m);
      Memo1.SetSelection(static_cast<long>(sel.caret), static_cast<long>(sel.length));
      CenterLine();
      found = true;
    } else {
      Memo1.SetSelection(Memo1.Caret(), 0);
    }
  }
  n = Navigation();
  if (!found && move_on && n.previous_file) {
    bFUClick(true);
    n = Navigation();
    n.previous_match = true;
    SetNavigation(n);
    return;
  }
  n.previous_match = found;
  SetNavigation(n);
}

int TLorvexF1::FindItem(const std::string& row_path) const {
  for (int i = 0; i < Results.Count(); ++i)
    if (RowPath(Results.Row(i)) == row_path) return i;
  return -1;
}

void TLorvexF1::bFDClick() {
  CursorScope cursor(*this, 2);
  NavigationState n = Navigation();
  n.previous_file = n.previous_match = true;
  SetNavigation(n);
  const int i = FindItem(Label1.Text());
  const int count = Results.Count();
  if (i != -1 && i < count - 1) {
    ListView.SetSelected(i + 1);
    win::Application::ProcessMessages();
    ListBoxClick("", true);
  }
  if (i == -1 || i == count - 2) {
    n = Navigation();
    n.next_file = false;
    SetNavigation(n);
  }
}

void TLorvexF1::bFUClick(bool from_button) {
  CursorScope cursor(*this, 2);
  NavigationState n = Navigation();
  n.next_file = n.next_match = true;
  SetNavigation(n);
  const int i = FindItem(Label1.Text());
  if (i > 0) {
    ListView.SetSelected(i - 1);
    win::Application::ProcessMessages();
    ListBoxClick("", !from_button);
  }
  if (i < 2) {
    n = Navigation();
    n.previous_file = false;
    SetNavigation(n);
  }
}

}  // namespace mainwindow
