/*
 * Matches archive entry names against file-spec masks. Names and masks are folded per character
 * and compared with '\' equal to '/'. Glob supports '*' and '?' with single-point backtracking. A
 * mask ending in '.' matches names that have no extension. MatchFileSpec adds folder scoping, a
 * retry with dots added, and exclusion masks; MatchListingSpec is a simpler form for listings.
 */
#include "archive/file_spec.h"

#include <cstdint>

#include "text/name_case.h"

namespace archive {

namespace {

// Names and masks are compared as folded characters (text/name_case.h), the
// same on every platform: "?" stands for one character, whatever its length
// in UTF-8.
bool IsSeparator(char32_t c) { return c == U'\\' || c == U'/'; }

bool SameChar(char32_t a, char32_t b) { return a == b || (IsSeparator(a) && IsSeparator(b)); }

bool EqualNoCase(const std::string& a, const std::string& b) {
  const std::u32string fa = text::FoldedName(a), fb = text::FoldedName(b);
  if (fa.size() != fb.size()) return false;
  for (std::size_t i = 0; i < fa.size(); ++i)
    if (!SameChar(fa[i], fb[i])) return false;
  return true;
}

// Everything after the last '\', '/' or ':'; the whole name when none is present.
std::string FilePart(const std::string& name) {
  std::size_t p = name.find_last_of("\\/:");
  return p == std::string::npos ? name : name.substr(p + 1);
}

// "*?" is "*": a "?" written after a "*" is absorbed by it.
std::u32string Simplify(const std::u32string& mask) {
  std::u32string out;
  out.reserve(mask.size());
  for (char32_t c : mask) {
    // For example, "a**?b" simplifies to "a*b", which Glob treats the same way.
    if (c == U'?' && !out.empty() && out.back() == U'*') continue;
    if (c == U'*' && !out.empty() && out.back() == U'*') continue;
    out.push_back(c);
  }
  return out;
}

// On a mismatch, the last '*' absorbs one more character and matching restarts after it. For
// "*.txt" against "a.txt": '.' fails on 'a', the star takes "a", and the rest matches.
bool Glob(const std::u32string& m, const std::u32string& s) {
  std::size_t mi = 0, si = 0, star = std::u32string::npos, back = 0;
  while (si < s.size()) {
    if (mi < m.size() && m[mi] == U'*') {
      star = mi++;
      back = si;
    } else if (mi < m.size() && (m[mi] == U'?' || SameChar(m[mi], s[si]))) {
      ++mi;
      ++si;
    } else if (star != std::u32string::npos) {
      mi = star + 1;
      si = ++back;
    } else {
      return false;
    }
  }
  while (mi < m.size() && m[mi] == U'*') ++mi;
  return mi == m.size();
}

}  // namespace

bool WildcardMatch(const std::string& mask, const std::string& name) {
  const std::u32string m = Simplify(text::FoldedName(mask));
  // A mask ending in '.' means "no extension": "*." matches "readme" by comparing "readme.", but
  // not "a.txt".
  if (!m.empty() && m.back() == U'.' && FilePart(name).find('.') == std::string::npos)
    return Glob(m, text::FoldedName(name + "."));
  return Glob(m, text::FoldedName(name));
}

// The folder part keeps its separator: "dir\a.txt" gives "dir\", a bare drive "c:" stays as it is,
// "c:a.txt" gives "c:\", and "a.txt" gives "".
std::string FolderPart(const std::string& name) {
  std::size_t p = name.find_last_of("\\/:");
  if (p == std::string::npos) return std::string();
  if (name[p] == ':' && p + 1 == name.size()) return name;
  return name.substr(0, p + 1) + (name[p] == ':' ? "\\" : "");
}

// spec is a non-const reference because a dotless line gains a '.' below, and that dot stays in
// the caller's list for later calls.
bool MatchFileSpec(TStrings& spec, const std::string& name, bool recurse_dirs,
                   const TStrings& exclude) {
  const std::string folder = FolderPart(name);
  bool matched = false;
  for (std::string& line : spec) {
    if (line.empty()) continue;
    // An exact match of the whole line, regardless of case, wins before any folder rule applies.
    if (EqualNoCase(line, name)) {
      matched = true;
      break;
    }
    const std::string line_folder = FolderPart(line);
    std::string subject;
    if (!recurse_dirs) {
      // Without recursion, a line matches only names in exactly its own folder.
      if (!EqualNoCase(line_folder, folder)) continue;
      subject = name;
    } else {
      // With recursion, a line with no folder is compared against the file part alone, so it
      // matches at any depth.
      subject = line_folder.empty() ? FilePart(name) : name;
    }
    if (WildcardMatch(line, subject)) {
      matched = true;
      break;
    }
    // Retried with dots: "*.*" fails against "makefile" but matches "makefile.".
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
  // Exclusion masks are tested against the full name, with no folder rule and no dot retry.
  for (const std::string& ex : exclude)
    if (!ex.empty() && WildcardMatch(ex, name)) return false;
  return true;
}

bool MatchListingSpec(const TStrings& spec, const std::string& name) {
  for (const std::string& line : spec) {
    if (line.empty()) continue;
    std::string subject = name;
    // The dot is added only when the mask has one and the name does not, so "*.*" lists "README"
    // as well.
    if (line.find('.') != std::string::npos && name.find('.') == std::string::npos) subject += '.';
    if (WildcardMatch(line, subject)) return true;
  }
  return false;
}

}  // namespace archive
