#include "engine/rtf_text.h"

namespace engine {
namespace {

bool IsMarkup(char c) { return c == '\\' || c == '{' || c == '}'; }

// Appends `text` without its CR and LF characters.
void AppendWithoutLineEnds(std::string_view text, std::string& out) {
  for (;;) {
    const std::size_t end = text.find_first_of("\r\n");
    out.append(text.substr(0, end));
    if (end == std::string_view::npos) return;
    text.remove_prefix(end + 1);
  }
}

// After a brace no control word can start, so what is glued to the brace is
// text, and a hexadecimal escape right behind it is a character. Returns
// false for any other word (one that begins with a blank, a line break or a
// control word keeps the general rules).
bool FinishWordAfterBrace(std::string_view word, std::string& out) {
  if (word.size() >= 4 && word[0] == '\\' && word[1] == '\'') {
    out += static_cast<char>(HexValue(word.substr(2, 2)));
    out.append(word.substr(4));
    return true;
  }
  const char first = word.front();
  if (IsMarkup(first) || first == ' ' || first == '\r' || first == '\n') return false;
  AppendWithoutLineEnds(word, out);
  return true;
}

// The word's text goes to `out` straight from the source, never through a
// copy of the word: a word may be as long as the whole document.
void FinishWord(std::string_view word, char opened_by, std::string& out) {
  if ((opened_by == '{' || opened_by == '}') && FinishWordAfterBrace(word, out)) return;
  if (word == "par" || word == "SEQ num MERGEFORMAT") {
    out += "\r\n";
    return;
  }
  if (word.size() >= 3 && word.front() == '\'') {
    out += static_cast<char>(HexValue(word.substr(1, 2)));
    out.append(word.substr(3));
    return;
  }
  if (word.front() == '\r' || word.front() == '\n') {
    // The source's line break right after a markup character: no control
    // word follows, the rest is text (a table entry ends with ";").
    const std::size_t last = word.find_last_not_of("\r\n");
    if (last != std::string_view::npos && word[last] != ';') AppendWithoutLineEnds(word, out);
    return;
  }
  const bool starts_par = word.substr(0, 3) == "par";
  const std::size_t space = word.find(' ');
  if ((space == std::string_view::npos && !starts_par) || word == "pard") return;
  if (word.back() == ';') return;
  if (starts_par) {
    out += "\r\n";
    AppendWithoutLineEnds(word.substr(3), out);
    return;
  }
  AppendWithoutLineEnds(word.substr(space + 1), out);
}

}  // namespace

int HexValue(std::string_view digits) {
  int value = 0;
  for (char c : digits) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else d = static_cast<unsigned char>(c) - '0';
    value = value * 16 + d;
  }
  return value;
}

std::string RtfToText(std::string_view source, const std::function<bool(std::size_t)>& go_on) {
  if (source.empty()) return {};
  if (source.substr(0, 6) != "{\\rtf1") return std::string(source);
  std::string out;
  out.reserve(source.size() / 2);
  // The word is always a run of the source: the characters after a markup
  // character up to the one before the next markup character.
  constexpr std::size_t kNone = std::string_view::npos;
  std::size_t word_begin = kNone, word_end = kNone;
  bool collecting = false;
  constexpr std::size_t kStep = std::size_t{1} << 20;
  for (std::size_t i = 0; i < source.size(); ++i) {
    if (go_on && i % kStep == kStep - 1 && !go_on(kStep)) return {};
    const char c = source[i];
    const char n = i + 1 < source.size() ? source[i + 1] : '\0';
    if (IsMarkup(c)) {
      collecting = true;
    } else if (IsMarkup(n)) {
      collecting = false;
      if (word_begin != kNone) {
        FinishWord(source.substr(word_begin, word_end - word_begin), source[word_begin - 1], out);
      }
      word_begin = kNone;
    }
    if (collecting) {
      // The character after the last one counts as a NUL; a word still
      // being collected when the source ends is dropped anyway.
      if (word_begin == kNone) word_begin = i + 1;
      word_end = i + 2;
    }
  }
  return out;
}

void AppendTextLines(std::string_view piece, bool& after_cr, std::string& out) {
  for (char c : piece) {
    if (c == '\n' && after_cr) {
      after_cr = false;  // the LF of a CR LF already written
      continue;
    }
    after_cr = c == '\r';
    if (c == '\r' || c == '\n')
      out += "\r\n";
    else
      out += c;
  }
}

void EndTextLines(std::string& out) {
  // Every line break of the source became CR LF: a last line without one
  // ends with some other character.
  if (!out.empty() && out.back() != '\n') out += "\r\n";
}

void TextLinesOf(std::string_view raw, std::string& out) {
  out.clear();
  out.reserve(raw.size() + 2);
  bool after_cr = false;
  AppendTextLines(raw, after_cr, out);
  EndTextLines(out);
}

}  // namespace engine
