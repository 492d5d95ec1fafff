#include "archive/arc_lister.h"

namespace archive {

TArcLister::TArcLister() = default;

bool TArcLister::List() { return false; }
bool TArcLister::ListMatchingNames(TStrings& names) {
  names.clear();
  return false;
}
bool TArcLister::FindEntry(const std::string&) { return false; }
std::int64_t TArcLister::EntrySizeByName(const std::string& name) {
  return FindEntry(name) ? entry_.unpacked_size : -1;
}
TDateTime TArcLister::EntryDateByName(const std::string& name) {
  return FindEntry(name) ? entry_.date : kInvalidDosDate;
}

}  // namespace archive
