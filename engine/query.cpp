/*
 * Turns raw query text into term lines. clplus normalises runs of "+", "-" and ",", then makes
 * each "+" a line break and each "-" a line break followed by "-". ParseQueryText splits those
 * lines into NOT and OR lines with their alternatives, and ParseQuery adds the encodings to try
 * from the chosen code pages. The remaining functions derive, from the parsed lines, pieces for
 * navigation and hex display, highlight words, and a history list.
 */
#include "engine/query.h"

#include <algorithm>
#include <cstdint>

#include "text/cp1251_utf8.h"
#include "text/unicode_case.h"

namespace engine {
namespace {

const std::string kLineBreak = "\r\n";

// Removes the first character of the first occurrence of `pair` until none is left.
void CollapsePair(std::string& s, std::string_view pair, std::size_t drop_offset = 0) {
  // Each pass restarts the search from the beginning, so "+++" becomes "++" and then "+".
  for (std::size_t at; (at = s.find(pair)) != std::string::npos;) s.erase(at + drop_offset, 1);
}

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(s.size() * 2);
  std::size_t start = 0;
  // Output goes to a separate string and the scan resumes past the match, so the "-" inside an
  // inserted "\r\n-" is never replaced again.
  for (std::size_t at; (at = s.find(from, start)) != std::string::npos; start = at + from.size()) {
    out.append(s, start, at - start);
    out.append(to);
  }
  out.append(s, start, std::string::npos);
  s.swap(out);
}

std::vector<std::string> SplitLines(const std::string& s) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The break is two bytes. The text after the last break is always pushed, so "a\r\n-b" gives
  // {"a", "-b"}.
  for (std::size_t at; (at = s.find(kLineBreak, start)) != std::string::npos; start = at + 2)
    lines.push_back(s.substr(start, at - start));
  lines.push_back(s.substr(start));
  return lines;
}

QueryLine SplitLine(const std::string& line) {
  QueryLine q;
  q.Text = line;
  std::string_view body = line;
  q.IsNot = !body.empty() && body.front() == '-';
  if (q.IsNot) body.remove_prefix(1);
  q.IsOr = body.find(',') != std::string_view::npos;
  if (!q.IsOr) {
    q.Alternatives.emplace_back(body);
    return q;
  }
  // An OR line's Text then ends with one comma per alternative, "a,b" becoming "a,b,", and those
  // commas count toward the line's byte length.
  q.Text += ',';
  std::size_t start = 0;
  for (std::size_t at; (at = body.find(',', start)) != std::string_view::npos; start = at + 1)
    q.Alternatives.emplace_back(body.substr(start, at - start));
  q.Alternatives.emplace_back(body.substr(start));
  return q;
}

}  // namespace

std::string clplus(std::string_view query) {
  std::string s(query);
  CollapsePair(s, "++");
  CollapsePair(s, ",,");
  while (!s.empty() && s.front() == '+') s.erase(0, 1);
  while (!s.empty() && s.back() == '+') s.pop_back();
  while (!s.empty() && s.front() == ',') s.erase(0, 1);
  while (!s.empty() && s.back() == ',') s.pop_back();
  CollapsePair(s, "--");
  // Order matters: leading and trailing "+" are already gone, so "x-+a" becomes "x+a" and then
  // "x\r\na".
  CollapsePair(s, "+-");     // "+-" keeps its "-"
  CollapsePair(s, "-+");     // "-+" keeps its "+"
  while (!s.empty() && s.back() == '-') s.pop_back();
  if (s.empty()) return s;
  ReplaceAll(s, "+", kLineBreak);
  ReplaceAll(s, "-", "\r\n-");
  // Only a leading "-" can leave a leading break, so "-a" becomes "-a" again rather than an empty
  // first line.
  if (s.rfind(kLineBreak, 0) == 0) s.erase(0, 2);
  return s;
}

std::vector<Encoding> BuildEncodingList(const ParsedQuery& query, const CodePageChoice& pages) {
  std::vector<Encoding> list;
  // UTF-16 is tried even for plain ASCII. Without it and with no chosen page for a non-ASCII
  // query, the list is empty and ParseQuery fails.
  if (pages.Unicode) list.push_back(Encoding::Unicode);
  if (query.NonAscii) {
    if (pages.Windows1251) list.push_back(Encoding::Windows1251);
    if (pages.Oem866) list.push_back(Encoding::Oem866);
    if (pages.Koi8r) list.push_back(Encoding::Koi8r);
    if (pages.Iso88595) list.push_back(Encoding::Iso88595);
    if (pages.Utf8) list.push_back(Encoding::Utf8);
  } else {
    list.push_back(Encoding::Default);
    // Plain ASCII is the same bytes in UTF-8, so "Default" serves it; only
    // a "?" differs: in UTF-8 it stands for a letter of up to four bytes.
    if (pages.Utf8 && query.Wildcard) list.push_back(Encoding::Utf8);
  }
  return list;
}

ParsedQuery ParseQueryText(std::string_view query) {
  ParsedQuery out;
  out.Normalised = clplus(query);
  if (out.Normalised.empty()) return out;
  for (char ch : out.Normalised) {
    // Every "-" now starts a NOT line, so this counts those lines. Any byte above 0x7F, such as a
    // UTF-8 lead byte, marks the query non-ASCII.
    if (ch == '-') ++out.NotCount;
    if (ch == '?') out.Wildcard = true;
    if (static_cast<std::uint8_t>(ch) > 0x7F) out.NonAscii = true;
  }
  for (const std::string& line : SplitLines(out.Normalised)) out.Lines.push_back(SplitLine(line));
  return out;
}

bool ParseQuery(std::string_view query, const CodePageChoice& pages, ParsedQuery& out) {
  out = ParseQueryText(query);
  if (out.Normalised.empty()) return false;
  out.EncodingList = BuildEncodingList(out, pages);
  return !out.EncodingList.empty();
}

bool EncodingHolds(Encoding e, const ParsedQuery& query) {
  // Single-byte pages are built from Windows-1251, so the whole query must be representable there.
  if (!IsSingleByte(e)) return true;
  return text::IsCp1251Utf8(query.Normalised);
}

bool AnyChosenEncodingHolds(std::string_view query, const CodePageChoice& pages) {
  ParsedQuery parsed;
  if (!ParseQuery(query, pages, parsed)) return true;  // nothing to search is no refusal
  return std::any_of(parsed.EncodingList.begin(), parsed.EncodingList.end(),
                     [&](Encoding e) { return EncodingHolds(e, parsed); });
}

std::vector<std::string> NavigationPieces(const ParsedQuery& query) {
  std::vector<std::string> pieces;
  for (const QueryLine& line : query.Lines) {
    // A NOT line is skipped with all its alternatives.
    if (line.IsNot) continue;
    for (const std::string& alt : line.Alternatives)
      if (!alt.empty()) pieces.push_back(alt);
  }
  return pieces;
}

std::vector<std::string> HexPieces(const ParsedQuery& query) {
  std::vector<std::string> pieces;
  for (const QueryLine& line : query.Lines)
    for (std::size_t i = 0; i < line.Alternatives.size(); ++i) {
      // Only a NOT line's first alternative gets its "-" back: "-a,b" gives "-a" and "b".
      std::string piece = (line.IsNot && i == 0 ? "-" : "") + line.Alternatives[i];
      if (!piece.empty()) pieces.push_back(std::move(piece));
    }
  return pieces;
}

std::vector<HighlightWord> HighlightWordsFor(std::string_view query, bool case_sensitive) {
  std::vector<HighlightWord> words;
  // Commas are split before NOT lines are dropped: only the first
  // alternative of a NOT OR line is left out.
  for (const QueryLine& line : ParseQueryText(query).Lines) {
    for (std::size_t i = line.IsNot ? 1 : 0; i < line.Alternatives.size(); ++i) {
      const std::string& word = line.Alternatives[i];
      if (word.empty()) continue;
      if (case_sensitive) {
        words.push_back({word, true});
        continue;
      }
      // Four forms per word: "hELLo" gives "hELLo", "HELLO", "hello" and "Hello". Duplicates are
      // kept, and when the first letter does not decode, the capitalised form stays the lower one.
      const std::string lower = text::Utf8Lower(word);
      char32_t first;
      std::size_t first_len;
      std::string capitalised = lower;
      if (text::NextUtf8(lower, 0, first, first_len)) {
        std::string head;
        text::AppendUtf8(head, text::SimpleUpper(first));
        capitalised = head + lower.substr(first_len);
      }
      words.push_back({word, false});
      words.push_back({text::Utf8Upper(word), false});
      words.push_back({lower, false});
      words.push_back({capitalised, false});
    }
  }
  return words;
}

void RecordQueryHistory(std::vector<std::string>& history, const std::string& raw_query) {
  // Re-entering an older query moves it to the front without duplicating it, and the oldest
  // entries past kQueryHistoryLimit are dropped.
  std::erase(history, raw_query);
  history.insert(history.begin(), raw_query);
  if (history.size() > kQueryHistoryLimit) history.resize(kQueryHistoryLimit);
}

}  // namespace engine
