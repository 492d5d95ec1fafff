/*
 * Checks and splits a "begin" line in one forward pass: the mode digits are counted, not
 * converted, and only the tail is trimmed. "begin 644 a b.txt\r" yields "a b.txt", "begin 644  x"
 * keeps " x" with its leading blank, and "begin 12345 x" fails.
 */
#include "archive/uue/uue_header.h"

namespace archive {

bool ParseUueBeginLine(std::string_view line, std::string& name) {
  constexpr std::size_t kMaxName = 255;
  constexpr std::string_view kBegin = "begin ";
  const std::size_t lf = line.find('\n');
  if (lf != std::string_view::npos) line = line.substr(0, lf);
  if (line.substr(0, kBegin.size()) != kBegin) return false;
  std::size_t p = kBegin.size();
  const std::size_t mode_start = p;
  while (p < line.size() && line[p] >= '0' && line[p] <= '7') ++p;
  const std::size_t digits = p - mode_start;
  if (digits < 1 || digits > 4 || p >= line.size() || line[p] != ' ') return false;
  std::string_view rest = line.substr(p + 1);
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
    rest.remove_suffix(1);
  if (rest.empty()) return false;
  name.assign(rest.substr(0, kMaxName));
  return true;
}

}  // namespace archive
