// Detection and the listing walk of every format: names, one lookup, events.
#include "archive/arc_lister.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Scratch& s = fuzz::Prepare(data, size, ".arc");
  archive::TArcLister lister;
  lister.FileSpec = {"*.*"};
  lister.SetArchiveFile(s.archive);
  archive::TStrings names;
  // The lookups by name use only names the listing returned, the last one and the first.
  lister.ListMatchingNames(names);
  if (!names.empty()) {
    (void)lister.EntrySizeByName(names.back());
    (void)lister.EntryDateByName(names.front());
  }
  lister.ShowEmptyDirs = true;
  int seen = 0;
  // The callback only counts; seen is never checked, so only crashes and sanitizer reports count
  // as failures.
  lister.OnRead = [&](archive::TArcCommon&, int, int) { ++seen; };
  lister.List();
  return 0;
}
