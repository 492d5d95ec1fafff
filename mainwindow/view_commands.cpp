/*
 * Viewer decisions computed from plain values, with no window involved: navigation enabling, caret
 * placement after a show, and mapping between the memo's caret plus signed length and the hex
 * view's inclusive first and last offsets. The file also covers view menu enabling and the texts
 * for panels, messages and saved files. Message texts come from ViewTexts and are turned into path
 * form or UTF-16 as each caller needs.
 */
#include "mainwindow/view_commands.h"

#include <cstdlib>
#include <vector>

#include "mainwindow/viewer_texts.h"
#include "os/path.h"
#include "text/cp1251_utf8.h"
#include "text/path_text.h"
#include "text/unicode_text.h"

namespace mainwindow {

NavigationState NavigationAfterShow(int index, int count, NavigationState before) {
  NavigationState s = before;
  s.previous_file = index != 0;
  s.previous_match = index != 0;
  s.next_file = index != count - 1;
  // next_match is only ever set, never cleared, so on the first or last row it keeps its earlier
  // value. With count 1 and index 0, the other three commands are all false.
  if (index > 0 && index < count - 1) s.next_match = true;
  return s;
}

ShowPositioning PositioningAfterShow(bool go_to_first, bool auto_position) {
  if (!auto_position) return ShowPositioning::Start;
  return go_to_first ? ShowPositioning::FirstMatch : ShowPositioning::LastMatch;
}

HexRange HexRangeFromMemo(MemoSelection selection) {
  std::int64_t first = selection.caret;
  // A negative length runs back from the caret: caret 10 and length -4 give first 6 and size 4, so
  // last is 9.
  if (selection.length < 0) first += selection.length;
  if (first < 0) first = 0;
  const std::int64_t size = std::llabs(selection.length);
  // A zero length still yields a one-byte range, with first equal to last.
  return {first, first + (size > 1 ? size : 1) - 1};
}

MemoSelection MemoSelectionFromHex(std::int64_t cursor, std::int64_t other_end) {
  // This is the inverse for a forward selection: cursor 6 and other_end 9 give caret 6 and length
  // 4, and other_end equal to cursor gives length 1.
  return {cursor, other_end - cursor + 1};
}

bool CarriesSelection(ViewFormat text_format, ViewCodePage page, std::int64_t first) {
  // Only the single-byte pages show one character per byte of the file.
  return text_format == ViewFormat::Text && page != ViewCodePage::Unicode && page != ViewCodePage::Utf8 &&
         first > 0;
}

TextPosition RememberTextPosition(MemoSelection selection, std::int64_t top_line,
                                  std::int64_t text_length) {
  // A caret at or past the end of the text returns zeros.
  if (selection.caret >= text_length) return {};
  return {selection.caret, selection.length, top_line};
}

ViewFormat FormatAfterCodePageChange(bool hex, ViewFormat ticked, ViewCodePage page) {
  if (hex) return ViewFormat::Hex;
  if (page == ViewCodePage::Unicode) return ViewFormat::Text;
  return ticked;
}

ViewMenuState ViewMenuOnOpen(ViewCodePage page, bool hex, bool has_errors, bool search_running) {
  ViewMenuState s;
  s.converted_formats = page != ViewCodePage::Unicode && !hex;
  s.error_visible = has_errors;
  s.error_enabled = !search_running;
  s.more_settings = !search_running;
  return s;
}

std::string CaretPositionText(std::int64_t line, std::int64_t column) {
  return std::to_string(line + 1) + ":" + std::to_string(column);
}

std::string MissingFileMessage(std::string_view path) {
  const ViewerTexts& t = ViewTexts();
  return text::PathFromText(t.missing_prefix) + std::string(path) + text::PathFromText(t.missing_suffix);
}

std::string ReplaceFileQuestion(std::string_view name) {
  const ViewerTexts& t = ViewTexts();
  return text::PathFromText(t.replace_prefix) + std::string(name) + text::PathFromText(t.replace_suffix);
}

std::string ProposedTextName(std::string_view row_path) {
  std::string name = os::NameOf(row_path);
  const std::size_t dot = name.find('.');
  // Cuts at the first dot, so "a.tar.gz" becomes "a.txt"; a name with no dot simply gets ".txt"
  // appended.
  if (dot != std::string::npos) name.resize(dot);
  return name + ".txt";
}

std::string SavedTextBytes(std::u16string_view text) {
  const std::string utf8 = text::Utf16ToUtf8(text);
  // Text that converts fully to Windows-1251 is written without a mark; anything else is written
  // as the mark plus UTF-8.
  if (text::IsCp1251Utf8(utf8)) return text::Utf8ToCp1251(utf8);
  return std::string(text::kUtf8Mark) + utf8;
}

std::u16string ErrorListText(const std::vector<std::string>& errors) {
  if (errors.empty()) return text::Cp1251ToUtf16(ViewTexts().no_errors);
  // Records come in threes: the message (Windows-1251), the path (UTF-8,
  // shown with every letter), an empty line.
  std::u16string out;
  for (std::size_t i = 0; i < errors.size(); ++i) {
    // Each line, the blank third one included, ends in CRLF, so each record is followed by an
    // empty line in the memo.
    out += i % 3 == 1 ? text::Utf8ToUtf16(errors[i]) : text::Cp1251ToUtf16(errors[i]);
    out += u"\r\n";
  }
  return out;
}

}  // namespace mainwindow
