/*
 * Drives the main window's viewer from a result row to what is on screen. ShowRow resolves the
 * selected row to a file on disk, extracting an archive member into a temporary folder that is
 * dropped before the next extraction, then picks hex or a detected format and hands it to Load.
 * Load fills the memo or the hex view and ticks the format and code page through the host.
 * ChooseCodePage and ToggleHex reload the same file and carry the caret or selection across.
 * FindMatch searches the memo or hex view and, when nothing is left, steps to the adjacent row
 * through ShowAdjacentRow while keeping the navigation flags in step.
 */
#include "mainwindow/viewer_model.h"

#include <optional>
#include <utility>

#include "engine/member_path.h"
#include "mainwindow/match_search.h"
#include "mainwindow/viewer_texts.h"
#include "os/fs_write.h"
#include "os/path.h"

namespace mainwindow {

// A screen cursor for the time of one step, put back as it was.
class ViewerModel::CursorScope {
 public:
  // The constructor shows the step's cursor and keeps the value ShowCursor returns, and the
  // destructor hands that value back. Because of this, every early return in ShowRow, FindMatch or
  // ShowAdjacentRow still restores the cursor.
  CursorScope(ViewerHost& host, ViewerCursor cursor) : host_(host), previous_(host.ShowCursor(cursor)) {}
  ~CursorScope() { host_.RestoreCursor(previous_); }
  CursorScope(const CursorScope&) = delete;
  CursorScope& operator=(const CursorScope&) = delete;

 private:
  ViewerHost& host_;
  int previous_;
};

// shown_path_ and the host's label always change together. ShowRow compares against shown_path_ to
// skip a reload, and ShowAdjacentRow looks it up with FindItem to find the current row.
void ViewerModel::SetShownPath(const std::string& path) {
  shown_path_ = path;
  host_.SetShownPath(path);
}

void ViewerModel::TickFormat(ViewFormat format) {
  format_ = format;
  host_.TickFormat(format);
}

void ViewerModel::TickCodePage(ViewCodePage page) {
  page_ = page;
  host_.TickCodePage(page);
}

// extract_path_ is cleared even when there was no folder to delete. This keeps FileOfRowPath from
// ever handing back a member path whose folder is gone.
void ViewerModel::DropTempDir() {
  if (!temp_dir_.empty()) host_.DeleteFolder(temp_dir_);
  temp_dir_.clear();
  extract_path_.clear();
}

void ViewerModel::ExtractMember(const std::string& row_path) {
  // The previous extraction's folder goes first, so that repeated commands
  // do not leave trees behind in the temporary folder.
  DropTempDir();
  ViewExtraction v = host_.ExtractMember(row_path);
  extract_path_ = std::move(v.ViewExtractPath);
  temp_dir_ = std::move(v.ViewTempDir);
}

// A plain path comes back unchanged. A member path is extracted again each time it is asked for.
// When the extraction yields an empty path, the archive part of the row path is shown in its
// place.
std::string ViewerModel::FileOfRowPath(const std::string& row_path) {
  if (!engine::IsMemberPath(row_path)) return row_path;
  ExtractMember(row_path);
  return extract_path_.empty() ? std::string(engine::ArchiveOfMemberPath(row_path)) : extract_path_;
}

// Clears the memo, closes the hex view and deletes the temporary folder. The emptied shown path
// makes the next ShowRow load even the same row.
void ViewerModel::Clear() {
  host_.ShowText(std::u16string());
  host_.CloseHex();
  DropTempDir();
  viewed_path_.clear();
  SetShownPath("");
}

// --- showing a row ----------------------------------------------------------

void ViewerModel::ShowRow(const std::string& path, bool go_to_first) {
  const int row = host_.SelectedRow();
  // A negative row (nothing selected) or a row past the list's end leaves the view as it is.
  if (row < 0 || row >= rows_.Count()) return;
  std::string text = path.empty() ? RowPath(rows_.Row(row)) : path;
  // The same row is skipped only when the memo holds text. In hex mode Load always empties the
  // memo, so a hex view is always reloaded.
  if (text == shown_path_ && !host_.Text().empty()) return;
  // The hex view lets go of its file before a new file is opened or the old one is extracted
  // again.
  host_.Hex().FreeFile();
  CursorScope cursor(host_, ViewerCursor::Load);
  SetShownPath(text);
  // Lets the new label and the load cursor paint before extraction and loading, which can take a
  // while.
  host_.ProcessMessages();
  if (engine::IsMemberPath(text)) {
    // The member is extracted again; when that fails the archive file itself
    // is shown.
    text = FileOfRowPath(text);
  } else {
    DropTempDir();
  }
  viewed_path_ = text;
  // A vanished file or a directory in its place removes the row from the list after the message,
  // and nothing is loaded.
  if (!os::PathExists(text) || os::IsDirectory(text)) {
    host_.ShowMessage(MissingFileMessage(text));
    viewed_path_.clear();
    host_.RemoveRow(row);
    return;
  }
  // The row's note text is handed to Load as its code-page name.
  const std::string note = rows_.Row(row).NoteText;
  if (hex_) {
    Load(ViewFormat::Hex, viewed_path_, note);
  } else {
    const std::string head = ReadFormatHead(viewed_path_, errors_);
    Load(DetectFormat(head, viewed_path_), viewed_path_, note);
  }
  host_.SetNavigation(NavigationAfterShow(row, rows_.Count(), host_.Navigation()));
  host_.SetPanel(engine::kPanelRow, std::to_string(row + 1));
  // For the last match the caret goes to the end first, so the backward search starts there. In
  // hex mode that is offset DataSize()-1, and in the memo it is caret = text length with an empty
  // selection.
  switch (PositioningAfterShow(go_to_first, auto_position)) {
    case ShowPositioning::FirstMatch:
      FindMatch(Direction::Forward, false);
      break;
    case ShowPositioning::LastMatch:
      if (hex_) {
        host_.Hex().GotoOffset(host_.Hex().DataSize() - 1);
      } else {
        SelectText({static_cast<std::int64_t>(host_.Text().size()), 0});
      }
      FindMatch(Direction::Backward, false);
      break;
    case ShowPositioning::Start:
      break;
  }
}

void ViewerModel::Load(ViewFormat format, const std::string& file, std::string_view page) {
  // A hex load never ticks a format, so the text format stays ticked for when hex is switched off.
  // An empty file name stops after the tick.
  if (format != ViewFormat::Hex) TickFormat(format);
  if (file.empty()) return;
  host_.ShowText(std::u16string());
  if (format == ViewFormat::Hex) {
    // The hex code page is chosen from the page name and the current page, and it is set on the
    // hex model before OpenHex lays the file out.
    TickCodePage(ChooseHexCodePage(page, page_));
    host_.SetPanel(engine::kPanelCodePage, CodePagePanelText(page_));
    host_.Hex().code_page = page_;
    host_.OpenHex(file);
    host_.SetPanel(engine::kPanelFormat, FormatPanelText(ViewFormat::Hex));
    return;
  }
  // The optional scope keeps the text cursor up only while an HTML file is converted. It ends
  // before the panels and the memo are updated.
  ViewedText shown = [&] {
    // HTML is converted under the text cursor.
    std::optional<CursorScope> converting;
    if (format == ViewFormat::Html) converting.emplace(host_, ViewerCursor::Text);
    return LoadViewText(format, file, page, page_, host_.Rtf(), errors_);
  }();
  // Panel 3 shows the format the loader reports, which need not be the one requested.
  host_.SetPanel(engine::kPanelFormat, FormatPanelText(shown.panel_format));
  TickCodePage(shown.code_page);
  host_.SetPanel(engine::kPanelCodePage, CodePagePanelText(shown.code_page));
  host_.ShowText(std::move(shown.text));
  // Puts the caret at the start and refreshes panel 2 to match.
  SelectText({0, 0});
}

// The page name "0" keeps the current display code page.
void ViewerModel::ChooseFormat(ViewFormat format) { Load(format, viewed_path_, "0"); }

void ViewerModel::ChooseCodePage(ViewCodePage page) {
  TickCodePage(page);
  // Unicode is shown only as Text, so the format tick follows it.
  if (page == ViewCodePage::Unicode) TickFormat(ViewFormat::Text);
  host_.SetPanel(engine::kPanelCodePage, CodePagePanelText(page));
  const std::string name(controls::ViewCodePageName(page));
  if (hex_) {
    controls::HexViewModel& m = host_.Hex();
    // Caret, other end and top row are read before Load reopens the file. They are restored
    // afterwards, and a selection is made only when the two ends differ.
    const std::int64_t start = m.CursorOffset(), end = m.OtherEnd(), top = m.TopRow();
    m.code_page = page;
    Load(ViewFormat::Hex, viewed_path_, name);
    m.SetTopRow(top);
    m.GotoOffset(start);
    if (end != start) m.SelectTo(end);
    host_.RepaintHex();
    return;
  }
  // The memo's selection and top line are remembered against the old text length. After a reload
  // in any page but Unicode they are put back; a Unicode reload keeps the caret at the start,
  // where Load left it.
  const TextPosition at = RememberTextPosition(host_.Selection(), host_.TopLine(),
                                               static_cast<std::int64_t>(host_.Text().size()));
  Load(FormatAfterCodePageChange(false, format_, page), viewed_path_, name);
  if (page != ViewCodePage::Unicode) {
    SelectText({at.caret, at.length});
    host_.SetTopLine(at.top_line);
  }
}

void ViewerModel::ToggleHex() {
  const bool on = !hex_;
  // Switching on: the memo selection is turned into a hex range before ShowText empties the memo.
  // The empty page name is passed on to ChooseHexCodePage, and the range is applied only when
  // CarriesSelection accepts it.
  hex_ = on;
  host_.TickHex(on);
  if (on) {
    host_.CloseHex();
    host_.ShowHexView(true);
    const HexRange r = HexRangeFromMemo(host_.Selection());
    host_.ShowText(std::u16string());
    host_.SetPanel(engine::kPanelCaret, ViewTexts().hex_offset_reset);
    if (!viewed_path_.empty()) Load(ViewFormat::Hex, viewed_path_, "");
    if (CarriesSelection(format_, page_, r.first)) {
      host_.Hex().GotoOffset(r.first);
      host_.Hex().SelectTo(r.last);
      host_.FocusView(true);
    }
    host_.RepaintHex();
    return;
  }
  host_.ShowHexView(false);
  // Switching off: the hex cursor and its other end are read before ShowRow reloads the selected
  // row into the memo.
  controls::HexViewModel& hex = host_.Hex();
  const MemoSelection sel = MemoSelectionFromHex(hex.CursorOffset(), hex.OtherEnd());
  const std::int64_t first = hex.CursorOffset();
  host_.SetPanel(engine::kPanelCaret, ViewTexts().text_position_reset);
  const bool quick = auto_position;
  // For Text, auto-positioning is suspended so the reloaded row is not moved to a match. It is
  // restored right after ShowRow.
  if (format_ == ViewFormat::Text) auto_position = false;
  SetShownPath("");  // shown again, not skipped as the row already shown
  ShowRow("", true);
  auto_position = quick;
  if (CarriesSelection(format_, page_, first)) {
    SelectText(sel);
    host_.CenterCaretLine();
    host_.FocusView(false);
  }
}

void ViewerModel::CaretMoved() {
  host_.SetPanel(engine::kPanelCaret, CaretPositionText(host_.CaretLine(), host_.CaretColumn()));
}

void ViewerModel::SelectText(MemoSelection selection) {
  host_.Select(selection);
  // The memo tells of the caret moves a user makes; these are the model's.
  CaretMoved();
}

// --- next and previous match and file ---------------------------------------------

bool ViewerModel::FindInText(Direction direction) {
  // Search terms come from the query and the case switch. A forward search starts after the
  // current selection and a backward one before it. With no match, the selection collapses to the
  // caret and false is returned. A match is selected and its line centred.
  const bool forward = direction == Direction::Forward;
  const std::vector<SearchTerm> terms = NavigationTerms(host_.Query(), host_.CaseSensitive());
  const std::u16string& text = host_.Text();
  const MemoSelection sel = host_.Selection();
  const std::optional<TextMatch> m =
      forward ? FindNextMatch(text, NextSearchFrom(sel), terms)
              : FindPreviousMatch(text, PreviousSearchFrom(sel), terms);
  if (!m) {
    SelectText({sel.caret, 0});
    return false;
  }
  SelectText(forward ? SelectForward(*m) : SelectBackward(*m));
  host_.CenterCaretLine();
  return true;
}

void ViewerModel::FindMatch(Direction direction, bool move_on) {
  const bool forward = direction == Direction::Forward;
  // The opposite command becomes possible as soon as a step is taken; this
  // one stays enabled exactly when it found something.
  auto this_match = [forward](NavigationState& n) -> bool& { return forward ? n.next_match : n.previous_match; };
  auto other_match = [forward](NavigationState& n) -> bool& { return forward ? n.previous_match : n.next_match; };
  NavigationState n = host_.Navigation();
  other_match(n) = true;
  host_.SetNavigation(n);
  CursorScope cursor(host_, ViewerCursor::Position);
  bool found = false;
  // In hex mode a failed search clears the hex selection before the repaint.
  if (hex_) {
    controls::HexViewModel& hex = host_.Hex();
    found = forward ? hex.FindNext(host_.Query(), host_.CaseSensitive())
                    : hex.FindPrevious(host_.Query(), host_.CaseSensitive());
    if (!found) hex.ClearSelection(true);
    host_.RepaintHex();
  } else {
    // With no search terms, or a forward search in an empty memo, the method returns early. At
    // that point the opposite command is already enabled and this command's flag is left
    // unchanged.
    if (NavigationTerms(host_.Query(), host_.CaseSensitive()).empty()) return;
    if (forward && host_.Text().empty()) return;
    found = FindInText(direction);
  }
  // The navigation is read again because the search may have changed it. The adjacent row is asked
  // for with go_to_first equal to forward, and this command stays enabled after the step.
  n = host_.Navigation();
  const bool file_there = forward ? n.next_file : n.previous_file;
  if (!found && move_on && file_there) {
    // The next file at its first match, the previous one at its last.
    ShowAdjacentRow(direction, forward);
    n = host_.Navigation();
    this_match(n) = true;
    host_.SetNavigation(n);
    return;
  }
  this_match(n) = found;
  host_.SetNavigation(n);
}

int ViewerModel::FindItem(const std::string& row_path) const {
  // Linear scan in list order, so with duplicate row paths the first one wins.
  for (int i = 0; i < rows_.Count(); ++i)
    if (RowPath(rows_.Row(i)) == row_path) return i;
  return -1;
}

void ViewerModel::ShowAdjacentRow(Direction direction, bool go_to_first) {
  const bool forward = direction == Direction::Forward;
  CursorScope cursor(host_, ViewerCursor::Load);
  NavigationState n = host_.Navigation();
  // Stepping either way makes the opposite file and match commands possible, and they are enabled
  // before the row changes.
  if (forward) n.previous_file = n.previous_match = true;
  else n.next_file = n.next_match = true;
  host_.SetNavigation(n);
  const int i = FindItem(shown_path_);
  const int count = rows_.Count();
  // Forward needs the shown row to be found and not last; backward needs it at index 1 or later. A
  // row path not in the list (-1) allows neither.
  const bool exists = forward ? (i != -1 && i < count - 1) : i > 0;
  if (exists) {
    host_.SelectRow(forward ? i + 1 : i - 1);
    host_.ProcessMessages();
    ShowRow("", go_to_first);
  }
  // The step just taken was the last one this way.
  const bool last = forward ? (i == -1 || i == count - 2) : i < 2;
  if (last) {
    n = host_.Navigation();
    (forward ? n.next_file : n.previous_file) = false;
    host_.SetNavigation(n);
  }
}

}  // namespace mainwindow
