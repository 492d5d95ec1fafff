#include "engine/query.h"

#include <cstdint>

#include "text/codepages.h"

namespace engine {
namespace {

const std::string kLineBreak = "\r\n";

// Removes the first character of the first occurrence of `pair` until none is left.
void CollapsePair(std::string& s, std::string_view pair, std::size_t drop_offset = 0) {
  for (std::size_t at; (at = s.find(pair)) != std::string::npos;) s.erase(at + drop_offset, 1);
}

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(s.size() * 2);
  std::size_t start = 0;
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
  for (std::size_t at; (at = s.find(kLineBreak, start)) != std::string::npos; start = at + 2)
    lines.push_back(s.substr(start, at - start));
  lines.push_back(s.substr(start));
  return lines;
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
  CollapsePair(s, "+-");     // "+-" keeps its "-"
  CollapsePair(s, "-+");     // "-+" keeps its "+"
  while (!s.empty() && s.back() == '-') s.pop_back();
  if (s.empty()) return s;
  ReplaceAll(s, "+", kLineBreak);
  ReplaceAll(s, "-", "\r\n-");
  if (s.rfind(kLineBreak, 0) == 0) s.erase(0, 2);
  return s;
}

std::vector<Encoding> BuildEncodingList(bool non_ascii, const CodePageChoice& pages) {
  std::vector<Encoding> list;
  if (pages.Unicode) list.push_back(Encoding::Unicode);
  if (non_ascii) {
    if (pages.Windows1251) list.push_back(Encoding::Windows1251);
    if (pages.Oem866) list.push_back(Encoding::Oem866);
    if (pages.Koi8r) list.push_back(Encoding::Koi8r);
    if (pages.Iso88595) list.push_back(Encoding::Iso88595);
  } else {
    list.push_back(Encoding::Default);
  }
  return list;
}

bool ParseQuery(std::string_view query, const CodePageChoice& pages, ParsedQuery& out) {
  out = ParsedQuery{};
  out.Normalised = clplus(query);
  if (out.Normalised.empty()) return false;
  for (char ch : out.Normalised) {
    if (ch == '-') ++out.NotCount;
    if (static_cast<std::uint8_t>(ch) > 0x7F) out.NonAscii = true;
  }
  out.TermList = SplitLines(out.Normalised);
  for (auto& line : out.TermList)
    if (line.find(',') != std::string::npos) line += ',';
  out.EncodingList = BuildEncodingList(out.NonAscii, pages);
  return !out.EncodingList.empty();
}

std::vector<HighlightWord> HighlightWordsFor(std::string_view query, bool case_sensitive) {
  std::vector<HighlightWord> words;
  std::string s = clplus(query);
  if (s.empty()) return words;
  ReplaceAll(s, ",", kLineBreak);
  for (std::size_t at; (at = s.find("\r\n\r\n")) != std::string::npos;) s.erase(at, 2);
  for (const std::string& line : SplitLines(s)) {
    if (line.empty() || line.front() == '-') continue;
    if (case_sensitive) {
      words.push_back({line, true});
      continue;
    }
    std::string lower = text::LowerCase(line);
    std::string capitalised = lower;
    if (!capitalised.empty())
      capitalised[0] = static_cast<char>(text::UpperChar(static_cast<std::uint8_t>(capitalised[0])));
    words.push_back({line, false});
    words.push_back({text::UpperCase(line), false});
    words.push_back({lower, false});
    words.push_back({capitalised, false});
  }
  return words;
}

void RecordQueryHistory(std::vector<std::string>& history, const std::string& raw_query) {
  std::erase(history, raw_query);
  history.insert(history.begin(), raw_query);
  if (history.size() > kQueryHistoryLimit) history.resize(kQueryHistoryLimit);
}

}  // namespace engine
