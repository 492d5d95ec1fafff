// TArcLister: detects an archive's kind (through TArcCommon) and lists its
// entries — by events, into a name list, or as a one-entry lookup — through
// the walk the table of formats names for the kind.
#pragma once

#include <cstdint>
#include <string>

#include "archive/arc_common.h"
#include "archive/list_walk.h"
#include "archive/named_entry.h"

namespace archive {

class TArcLister : public TArcCommon {
 public:
  TArcLister();

  bool ShowEmptyDirs = false;

  // Listing with events: OnActivate, per entry OnReadFile, then for passing
  // entries OnReadBegin, OnRead(volume, count), OnReadEnd; OnTotals,
  // OnDeactivate, OnElapsedTime at the end. OnRead must be assigned (25270).
  // Returns whether the walk ran. Never throws.
  bool List();
  // Stored names of the entries passing FileSpec, in archive order; the list
  // is cleared when the walk fails. Never throws.
  bool ListMatchingNames(TStrings& names);
  // Walks with FileSpec = {name} and keeps the record of the entry the name
  // stands for (named_entry.h): the last of the entries that fit it best.
  // FileSpec and the read events are restored. Returns whether the walk ran.
  bool FindEntry(const std::string& name);
  // Unpacked size of the (last) entry of that name; -1 when the walk did not run.
  std::int64_t EntrySizeByName(const std::string& name);
  // Date of the (last) entry of that name; 29221.000694 when the walk did not run.
  TDateTime EntryDateByName(const std::string& name);

  // The record of the entry last delivered.
  const TArcEntry& Entry() const { return entry_; }

 private:
  enum class Mode { kEvents, kNames, kLookup };
  bool Walk(Mode mode, TStrings* names);
  bool RunWalk(Mode mode, TStrings* names);
  // Called by the walks for every entry read; false ends the walk.
  bool Deliver(TArcEntry& entry, bool is_directory, bool extraction_rule, bool no_test);

  Mode mode_ = Mode::kEvents;
  TStrings* names_ = nullptr;
  TArcEntry entry_;
  std::string lookup_name_;
  int lookup_fit_ = -1;  // NameFit of the entry recorded so far, -1 for none
  std::int64_t total_packed_ = 0, total_unpacked_ = 0;
  int count_ = 0;
};

}  // namespace archive
