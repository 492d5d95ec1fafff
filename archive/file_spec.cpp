#include "archive/file_spec.h"

#include <cstdint>

#include "text/codepages.h"

namespace archive {

namespace {

// Case folding for names: Windows-1251 letters where names are Windows-1251,
// ASCII letters only where they are UTF-8.
inline std::uint8_t Fold(char c) {
  auto b = static_cast<std::uint8_t>(c);
#ifdef _WIN32
  return text::UpperChar(b);
#else
  return (b >= 'a' && b <= 'z') ? static_cast<std::uint8_t>(b - 32) : b;
#endif
}

inline bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool SameChar(char a, char b) {
  if (IsSeparator(a) && IsSeparator(b)) return true;
  return Fold(a) == Fold(b);
}

bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!SameChar(a[i], b[i])) return false;
  return true;
}

std::string FilePart(const std::string& name) {
  std::size_t p = name.find_last_of("\\/:");
  return p == std::string::npos ? name : name.substr(p + 1);
}

// "*?" is "*": a "?" written after a "*" is absorbed by it.
std::string Simplify(const std::string& mask) {
  std::string out;
  out.reserve(mask.size());
  for (char c : mask) {
    if (c == '?' && !out.empty() && out.back() == '*') continue;
    if (c == '*' && !out.empty() && out.back() == '*') continue;
    out.push_back(c);
  }
  return out;
}

bool Glob(const std::string& m, const std::string& s) {
  std::size_t mi = 0, si = 0, star = std::string::npos, back = 0;
  while (si < s.size()) {
    if (mi < m.size() && m[mi] == '*') {
      star = mi++;
      back = si;
    } else if (mi < m.size() && (m[mi] == '?' || SameChar(m[mi], s[si]))) {
      ++mi;
      ++si;
    } else if (star != std::string::npos) {
      mi = star + 1;
      si = ++back;
    } else {
      return false;
    }
  }
  while (mi < m.size() && m[mi] == '*') ++mi;
  return mi == m.size();
}

}  // namespace

bool WildcardMatch(const std::string& mask, const std::string& name) {
  std::string m = Simplify(mask);
  if (!m.empty() && m.back() == '.' && FilePart(name).find('.') == std::string::npos)
    return Glob(m, name + ".");
  return Glob(m, name);
}

std::string FolderPart(const std::string& name) {
  std::size_t p = name.find_last_of("\\/:");
  if (p == std::string::npos) return std::string();
  if (name[p] == ':' && p + 1 == name.size()) return name;
  return name.substr(0, p + 1) + (name[p] == ':' ? "\\" : "");
}

bool MatchFileSpec(TStrings& spec, const std::string& name, bool recurse_dirs,
                   const TStrings& exclude) {
  const std::string folder = FolderPart(name);
  bool matched = false;
  for (std::string& line : spec) {
    if (line.empty()) continue;
    if (EqualNoCase(line, name)) {
      matched = true;
      break;
    }
    const std::string line_folder = FolderPart(line);
    std::string subject;
    if (!recurse_dirs) {
      if (!EqualNoCase(line_folder, folder)) continue;
      subject = name;
    } else {
      subject = line_folder.empty() ? FilePart(name) : name;
    }
    if (WildcardMatch(line, subject)) {
      matched = true;
      break;
    }
    bool changed = false;
    if (FilePart(subject).find('.') == std::string::npos) {
      subject += '.';
      changed = true;
    }
    if (FilePart(line).find('.') == std::string::npos) {
      line += '.';
      changed = true;
    }
    if (changed && WildcardMatch(line, subject)) {
      matched = true;
      break;
    }
  }
  if (!matched) return false;
  for (const std::string& ex : exclude)
    if (!ex.empty() && WildcardMatch(ex, name)) return false;
  return true;
}

bool MatchListingSpec(const TStrings& spec, const std::string& name) {
  for (const std::string& line : spec) {
    if (line.empty()) continue;
    std::string subject = name;
    if (line.find('.') != std::string::npos && name.find('.') == std::string::npos) subject += '.';
    if (WildcardMatch(line, subject)) return true;
  }
  return false;
}

}  // namespace archive
