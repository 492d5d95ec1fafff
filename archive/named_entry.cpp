#include "archive/named_entry.h"

#include "archive/arc_lister.h"

namespace archive {

NameFit FitOfName(const std::string& stored, const std::string& name) {
  if (!SameStoredName(stored, name)) return NameFit::kMask;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const bool separators = (stored[i] == '/' || stored[i] == '\\') && (name[i] == '/' || name[i] == '\\');
    if (stored[i] != name[i] && !separators) return NameFit::kOtherCase;
  }
  return NameFit::kExact;
}

}  // namespace archive
