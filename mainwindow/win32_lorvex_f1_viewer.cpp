// The right pane of TLorvexF1: the viewer's host (the memo, the hex view,
// the panels and check marks the model of viewer_model.h drives) and the
// commands of the memo's and the hex view's menus.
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
  // Delegates the conversion to win::RtfPlainText. Only the single static instance from Rtf()
  // exists.
  std::string PlainText(const std::string& rtf) override { return win::RtfPlainText(rtf); }
};

// The order must match FormatItems, because TickFormat ticks the item whose index i has
// kFormats[i] equal to the format. FormatItems may hold at most five items.
const ViewFormat kFormats[] = {ViewFormat::Text, ViewFormat::EMail, ViewFormat::News,
                               ViewFormat::Html, ViewFormat::Rtf};
// The same rule applies to CodePageItems and TickCodePage: index i of the menu stands for
// kPages[i].
const ViewCodePage kPages[] = {ViewCodePage::Windows1251, ViewCodePage::Oem866,
                               ViewCodePage::Koi8r, ViewCodePage::Iso88595,
                               ViewCodePage::Unicode, ViewCodePage::Utf8};

}  // namespace

void TLorvexF1::BuildViewer() {
  const MainTexts& t = Texts();
  // The memo is the view that shows first. ShowHexView later swaps which of the two is visible.
  HexView.SetVisible(false);
  Memo1.SetPopupMenu(&PopupMenu1);
  HexView.SetPopupMenu(&PopupMenu2);
  Memo1.OnSelectionChange = [this] { Memo1SelectionChange(); };
  Memo1.HighlightRanges = [this](long from, long to) {
    std::vector<std::pair<long, long>> out;
    // Gives nothing back when from lies outside the text or when there are no words to mark.
    if (from < 0 || from >= static_cast<long>(Memo1.AllText().size()) || HighlightWords.empty())
      return out;
    std::u16string_view part(Memo1.AllText());
    to = std::min<long>(to, static_cast<long>(part.size()));
    // to is clamped to the text's end before slicing, so the slice stays inside the text.
    part = part.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    for (const TextRange& r : HighlightRanges(part, HighlightWords))
      out.emplace_back(from + static_cast<long>(r.start), static_cast<long>(r.length));
    return out;
  };
  HexView.OnStatusOffset = [this](const std::string& text) { SetPanel(engine::kPanelCaret, text); };
  // Ctrl+C is "Копировать как HEX" when that item is enabled.
  HexView.OnCopyHex = [this] {
    // Uses the same rule as PopupMenu2Popup, which enables the hex copy only when the cursor is
    // inside the selection.
    if (HexView.Model().CursorInSelection()) mhCopyHClick();
  };
  HexView.OnClick = [this] {
    // Outside a search, a click drops any custom cursor left behind by the program.
    if (!Engine.SearchRunning && win::Screen::GetCursor() == win::Cursor::Custom)
      win::Screen::SetCursor(win::Cursor::Default);
  };

  // The tab separates the item's text from the shortcut shown on the right of the menu.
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

// --- the viewer's host: the memo, the hex view, panels, menus, the list ----------

void TLorvexF1::ShowText(std::u16string text) {
  Memo1.SetAllText(std::move(text));
  // Each new text starts with the caret at the top and nothing selected.
  Memo1.SetSelection(0, 0);
}

MemoSelection TLorvexF1::Selection() const { return {Memo1.Caret(), Memo1.SelectionLength()}; }

void TLorvexF1::Select(MemoSelection selection) {
  Memo1.SetSelection(static_cast<long>(selection.caret), static_cast<long>(selection.length));
}

void TLorvexF1::SetTopLine(std::int64_t line) { Memo1.SetTopLine(static_cast<int>(line)); }

void TLorvexF1::ShowHexView(bool on) {
  HexView.SetVisible(on);
  Memo1.SetVisible(!on);
  // Realign lets the pane lay out whichever control is now visible.
  Panel3.Realign();
}

void TLorvexF1::FocusView(bool hex) { ::SetFocus(hex ? HexView.Handle() : Memo1.Handle()); }

void TLorvexF1::SetPanel(engine::StatusPanel panel, const std::string& text) {
  StatusBar1.SetPanelText(panel, text);
}

void TLorvexF1::TickFormat(ViewFormat format) {
  for (std::size_t i = 0; i < FormatItems.size(); ++i) FormatItems[i]->SetChecked(kFormats[i] == format);
}

void TLorvexF1::TickCodePage(ViewCodePage page) {
  for (std::size_t i = 0; i < CodePageItems.size(); ++i) CodePageItems[i]->SetChecked(kPages[i] == page);
}

void TLorvexF1::TickHex(bool on) {
  mHex->SetChecked(on);
  // The format items are disabled while the hex view is on.
  for (win::MenuCommand* item : FormatItems) item->SetEnabled(!on);
}

NavigationState TLorvexF1::Navigation() const {
  NavigationState n;
  n.previous_file = bFU.Enabled();
  n.previous_match = bFindP.Enabled();
  n.next_file = bFD.Enabled();
  n.next_match = bFindN.Enabled();
  return n;
}

// Keeps each toolbar button and its matching menu item enabled together.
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

void TLorvexF1::ProcessMessages() { win::Application::ProcessMessages(); }

void TLorvexF1::ShowMessage(const std::string& text) {
  win::MessageBoxPath(Handle(), text, win::Application::Title(), MB_OK);
}

// The previous cursor comes back as it was, the program's own ones too (the
// search's while a hit is shown during a run, the pause's, the loading one
// around a match search).
int TLorvexF1::ShowCursor(ViewerCursor cursor) {
  // Saves both the standard cursor and the custom one, since the one shown may be either. The
  // returned index serves as the token for RestoreCursor.
  saved_cursors_.push_back({win::Screen::GetCursor(), win::Screen::CustomCursor()});
  win::Screen::SetCustomCursor(cursors_[static_cast<std::size_t>(cursor)]);
  return static_cast<int>(saved_cursors_.size()) - 1;
}

void TLorvexF1::RestoreCursor(int previous) {
  if (previous < 0 || previous >= static_cast<int>(saved_cursors_.size())) return;
  const SavedCursor saved = saved_cursors_[static_cast<std::size_t>(previous)];
  // Truncating to previous drops this entry and any pushed after it. If tokens 0 and 1 exist and 0
  // is restored first, a later restore of 1 is ignored by the range check.
  saved_cursors_.resize(static_cast<std::size_t>(previous));
  if (saved.cursor == win::Cursor::Custom) win::Screen::SetCustomCursor(saved.custom);
  else win::Screen::SetCursor(saved.cursor);
}

RichTextReader* TLorvexF1::Rtf() {
  // One reader, created on the first call, is shared by every call.
  static RichEditReader reader;
  return &reader;
}

void TLorvexF1::bWwClick() {
  mWw->SetChecked(!mWw->Checked());
  Memo1.SetWordWrap(mWw->Checked());
  // Wrapping changes the line layout, so the caret-dependent state is refreshed the same way as
  // after a caret move.
  Memo1SelectionChange();
}

void TLorvexF1::mQViewClick() {
  Viewer.auto_position = !Viewer.auto_position;
  mQView->SetChecked(Viewer.auto_position);
}

void TLorvexF1::Memo1SelectionChange() {
  Viewer.CaretMoved();
  if (!Engine.SearchRunning && win::Screen::GetCursor() == win::Cursor::Custom)
    win::Screen::SetCursor(win::Cursor::Default);
}

// --- the memo's and the hex view's menus -------------------------------------------

void TLorvexF1::PopupMenu1Popup() {
  const bool has_text = Memo1.TextLength() > 0;
  // Copy needs a non-empty selection, while select-all and save need only some text.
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
  request.file_name = ProposedTextName(Viewer.ShownPath());
  std::string path = win::RunFileDialog(Handle(), request);
  if (path.empty()) return;
  // The replace question is asked only when the file already exists. Answering No ends without
  // writing.
  if (os::PathExists(path) &&
      win::MessageBoxPath(Handle(), ReplaceFileQuestion(os::NameOf(path)), win::Application::Title(),
                          MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  // On a failed write, the message box shows the path with an error icon.
  if (!os::WriteWholeFile(path, SavedTextBytes(Memo1.AllText())))
    win::MessageBoxPath(Handle(), path, win::Application::Title(), MB_OK | MB_ICONERROR);
}

void TLorvexF1::PopupMenu2Popup() {
  const bool in_selection = HexView.Model().CursorInSelection();
  mhCopyH->SetEnabled(in_selection);
  mhCopy->SetEnabled(in_selection);
}

void TLorvexF1::CopyToClipboard(const std::string& text) {
  // Empty text leaves the clipboard as it was, and nothing happens if another window holds the
  // clipboard open.
  if (text.empty() || !::OpenClipboard(Handle())) return;
  ::EmptyClipboard();
  if (HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1)) {
    char* bytes = static_cast<char*>(::GlobalLock(memory));
    std::copy(text.begin(), text.end(), bytes);
    // CF_TEXT expects a terminated string, which is why one extra byte was allocated.
    bytes[text.size()] = '\0';
    ::GlobalUnlock(memory);
    // On success the clipboard owns the memory. Only when SetClipboardData fails is it freed here.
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
  // When CenteredTopLine gives no line, the top line stays and only the caret is scrolled into
  // view.
  if (auto top = CenteredTopLine(Memo1.LineOfCaret(), r.bottom, Memo1.LineHeight()))
    Memo1.SetTopLine(static_cast<int>(*top));
  Memo1.ScrollCaretIntoView();
}

}  // namespace mainwindow
