/*
 * Matches stored names regardless of case and separator: SameStoredName folds '/' to '\' and
 * upper-cases each byte through the code-page table. FitOfName then gives kExact when the bytes
 * differ only in separator kind, kOtherCase when they differ otherwise, and kMask when the names
 * do not match at all.
 */
#include "archive/named_entry.h"

#include "text/codepages.h"

namespace archive {

NameFit FitOfName(const std::string& stored, const std::string& name) {
  if (!SameStoredName(stored, name)) return NameFit::kMask;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const bool separators = (stored[i] == '/' || stored[i] == '\\') && (name[i] == '/' || name[i] == '\\');
    if (stored[i] != name[i] && !separators) return NameFit::kOtherCase;
  }
  return NameFit::kExact;
}

bool SameStoredName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) {
      return c == '/' ? '\\' : static_cast<char>(text::UpperChar(static_cast<std::uint8_t>(c)));
    };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

}  // namespace archive
