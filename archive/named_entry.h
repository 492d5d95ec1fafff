// The entry a stored name stands for. A name used as the only mask may pass
// several entries: the same name in other folders ("readme.txt" passes
// "docs\readme.txt"), in other capitals, or stored twice (a TAR appended to).
// The lookup of an entry's size and date and the extraction of one entry
// both take the entry that fits the name best, and of those the last in the
// archive, so a row of the finder and the file extracted for it agree.
#pragma once

#include <string>

namespace archive {

enum class NameFit {
  kMask = 0,       // passes the mask only
  kOtherCase = 1,  // the same name in other capitals
  kExact = 2,      // stored under exactly that name ("/" and "\" alike)
};

NameFit FitOfName(const std::string& stored, const std::string& name);

// Whether two stored names are the same entry name: letters without regard
// to case, "/" and "\\" alike.
bool SameStoredName(const std::string& a, const std::string& b);

}  // namespace archive
