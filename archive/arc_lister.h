// TArcLister: detects an archive's kind (through TArcCommon) and lists its
// entries — by events, into a name list, or as a one-entry lookup.
#pragma once

#include <cstdint>
#include <string>

#include "archive/arc_common.h"

namespace archive {

// The record of the entry last read by a listing.
struct TArcEntry {
  std::string file_name;
  std::int64_t packed_size = 0;
  std::int64_t unpacked_size = 0;
  std::uint32_t crc = 0;
  bool encrypted = false;
  int method = 0;
  std::string method_name;
  int version_made = 0;
  int version_needed = 0;
  std::uint32_t attributes = 0;
  TDateTime date = TArcCommon::kInvalidDosDate;
  int ratio = 0;          // share saved, in percent of the unpacked size (0..100)
  int volume_num = 0;
  int count = 0;          // entries passed so far
};

class ListWalk;  // the per-format walks (archive/list_walk.h)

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
  friend class ListWalk;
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

// Whether two stored names are the same entry name: letters without regard
// to case, "/" and "\\" alike.
bool SameStoredName(const std::string& a, const std::string& b);

}  // namespace archive
