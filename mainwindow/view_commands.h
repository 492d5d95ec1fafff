// The viewer's command decisions that need no window: which navigation
// commands a shown row enables, where the caret goes after a file is shown,
// carrying the selection between the memo and the hex view, the menus'
// enabling and the texts the viewer puts into panels and messages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mainwindow/view_format.h"

namespace mainwindow {

// The four navigation commands (button and menu item of each move together).
struct NavigationState {
  bool previous_file = false;   // bFU, mFU
  bool previous_match = false;  // bFindP, Prev2
  bool next_file = false;       // bFD, mFD
  bool next_match = false;      // bFindN, Next2
};

// After row `index` of `count` rows is shown: previous file and match exactly
// when it is not the first row, next file exactly when it is not the last;
// next match is enabled for a row in the middle and otherwise kept.
NavigationState NavigationAfterShow(int index, int count, NavigationState before);

// Where the caret goes once a row is shown.
enum class ShowPositioning {
  Start,           // leave the caret at the start
  FirstMatch,      // find the next match from the start
  LastMatch,       // caret to the end, then find the previous match
};
ShowPositioning PositioningAfterShow(bool go_to_first, bool auto_position);

// A memo selection as the memo keeps it: caret offset and signed length
// (negative: the selection extends back from the caret).
struct MemoSelection {
  std::int64_t caret = 0;
  std::int64_t length = 0;
};

// The byte range of the hex view that corresponds to a memo selection:
// first offset and last offset (equal for an empty selection).
struct HexRange {
  std::int64_t first = 0;
  std::int64_t last = 0;
};
HexRange HexRangeFromMemo(MemoSelection selection);
// The memo selection for the hex view's cursor offset and the other end of
// its selection (the cursor offset again without a selection).
MemoSelection MemoSelectionFromHex(std::int64_t cursor, std::int64_t other_end);
// Memo offsets are file offsets only for plain text in a single-byte code
// page; only then is the selection carried across, and not from offset 0.
bool CarriesSelection(ViewFormat text_format, ViewCodePage page, std::int64_t first);

// What the code-page switch remembers of the memo: zeros when the caret
// stands at the very end of the text.
struct TextPosition {
  std::int64_t caret = 0;
  std::int64_t length = 0;
  std::int64_t top_line = 0;
};
TextPosition RememberTextPosition(MemoSelection selection, std::int64_t top_line,
                                  std::int64_t text_length);

// The format to reload after the code page changes: hex when it is on,
// else the ticked format, which becomes Text when Unicode is chosen.
ViewFormat FormatAfterCodePageChange(bool hex, ViewFormat ticked, ViewCodePage page);

// Enabling of the view menu's items when it opens.
struct ViewMenuState {
  bool converted_formats = false;  // EMail1, News1, HTML1, RTF1
  bool error_visible = false;      // mError
  bool error_enabled = false;
  bool more_settings = false;      // mNas
};
ViewMenuState ViewMenuOnOpen(ViewCodePage page, bool hex, bool has_errors, bool search_running);

// Status panel 2 in text mode: caret line + 1, ":", caret column ("12:5").
std::string CaretPositionText(std::int64_t line, std::int64_t column);

// "Файл "<path>" не найден." for a row whose file is gone, in path form.
std::string MissingFileMessage(std::string_view path);
// "Файл "<name>" существует. Заменить ?" before saving over a file, in path form.
std::string ReplaceFileQuestion(std::string_view name);
// The name proposed by "save as text": the file name of the shown row's
// path up to its first "." followed by ".txt".
std::string ProposedTextName(std::string_view row_path);

// The bytes "save as text" writes: Windows-1251 while every letter of the
// text fits it, otherwise UTF-8 behind its byte-order mark.
std::string SavedTextBytes(std::u16string_view text);

// The memo's text for "show the error list".
std::u16string ErrorListText(const std::vector<std::string>& errors);

}  // namespace mainwindow
