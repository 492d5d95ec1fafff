/*
 * Confines a stored name to a relative path below the extraction folder. The name is cut at its
 * first zero byte, a leading drive is dropped, and the rest is split at both slash kinds. Under
 * Windows rules each component is cleaned first; then empty, "." and ".." components are
 * discarded, so no way up survives the join.
 */
#include "archive/safe_path.h"

#include <cctype>
#include <vector>

namespace archive {

namespace {

bool IsDeviceName(const std::string& component) {
  // Only the part before the first dot counts, trimmed of trailing spaces and upper-cased, so
  // "con.txt" and "Nul .log" both match.
  std::string base = component.substr(0, component.find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static const char* const kNames[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
  for (const char* n : kNames)
    if (base == n) return true;
  if (base.compare(0, 3, "COM") != 0 && base.compare(0, 3, "LPT") != 0) return false;
  const std::string number = base.substr(3);
  // A digit, or a superscript one, two or three (UTF-8), which Windows
  // takes for the same ports.
  return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "\xC2\xB9" ||
         number == "\xC2\xB2" || number == "\xC2\xB3";
}

std::string CleanWindowsComponent(std::string c) {
  for (char& ch : c) {
    auto u = static_cast<unsigned char>(ch);
    if (u < 0x20 || ch == ':' || ch == '*' || ch == '?' || ch == '"' || ch == '<' || ch == '>' ||
        ch == '|')
      ch = '_';
  }
  while (!c.empty() && (c.back() == '.' || c.back() == ' ')) c.pop_back();
  // Tested after the trailing trim, so "CON." also becomes "_CON".
  if (!c.empty() && IsDeviceName(c)) c.insert(c.begin(), '_');
  return c;
}

}  // namespace

std::string ConfineStoredPath(const std::string& stored, bool keep_dirs, char sep, NameRules rules) {
  std::string name = stored.substr(0, stored.find('\0'));
  // A leading drive letter with its colon.
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
    name.erase(0, 2);
  std::vector<std::string> parts;
  std::string cur;
  auto flush = [&]() {
    std::string c = cur;
    cur.clear();
    if (rules == NameRules::kWindows) c = CleanWindowsComponent(c);
    // Under Windows rules a component of only dots or spaces, such as "...", is emptied by
    // cleaning and then dropped here.
    if (c.empty() || c == "." || c == "..") return;
    parts.push_back(c);
  };
  for (char ch : name) {
    if (ch == '/' || ch == '\\')
      flush();
    else
      cur.push_back(ch);
  }
  flush();
  if (parts.empty()) return std::string();
  if (!keep_dirs) return parts.back();
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out.push_back(sep);
    out += parts[i];
  }
  return out;
}

}  // namespace archive
