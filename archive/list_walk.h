// The per-format listing walks of TArcLister, and the entry record they fill. Each walk reads its headers from
// the archive start found by detection, checks every field before using it,
// and hands each entry to Deliver; a header that does not decode ends the walk
// quietly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <functional>

#include "archive/arc_common.h"
#include "archive/arc_stream.h"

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

class ListWalk {
 public:
  // Hands one entry over; false ends the walk (cancelled). `rule` picks the
  // FileSpec test: the listing rule, the extraction rule (ZIP central
  // directory), or none (UUE).
  enum class Rule { kListing, kExtraction, kNone };
  using DeliverFn = std::function<bool(TArcEntry& entry, bool is_directory, Rule rule)>;

  // `component` is the lister that walks (its archive, detection, names,
  // errors and events); `deliver` takes each entry read.
  ListWalk(TArcCommon& component, TFileStream32& in, DeliverFn deliver)
      : component_(component), in_(in), deliver_(std::move(deliver)) {}

  TFileStream32& in() { return in_; }
  const DetectResult& detection() const { return component_.Detection(); }
  const std::string& archive_file() const { return component_.ArchiveFile(); }
  bool cancelled() const { return component_.IsCancelled(); }

  // Stored name as listed: OEM-converted when asked, platform separators.
  std::string Name(const std::string& raw, bool utf8 = false) const { return component_.PlatformName(raw, utf8); }
  bool Deliver(TArcEntry& entry, bool is_directory, Rule rule = Rule::kListing) {
    return deliver_(entry, is_directory, rule);
  }
  void Report(const std::string& file, const std::string& extended, int id) {
    component_.ReportError(file, extended, id);
  }
  // Reads `count` bytes at `offset`; false when they are not all there.
  bool ReadAt(std::int64_t offset, void* buf, std::size_t count) { return in_.ReadAt(offset, buf, count); }

  TArcCommon& component() { return component_; }

 private:
  TArcCommon& component_;
  TFileStream32& in_;
  DeliverFn deliver_;
};

// One walk per format: <format>/list_<format>.cpp; ACE, CAB and RAR in
// external/list_<format>.cpp beside their libraries' bindings.
void WalkZip(ListWalk& w);
void WalkGzip(ListWalk& w);
void WalkTar(ListWalk& w);
void WalkArc(ListWalk& w);
void WalkArj(ListWalk& w);
void WalkAce(ListWalk& w);
void WalkBh(ListWalk& w);
void WalkCab(ListWalk& w);
void WalkHa(ListWalk& w);
void WalkLha(ListWalk& w);
void WalkRar(ListWalk& w);
void WalkUue(ListWalk& w);
void WalkZoo(ListWalk& w);

// Unix time (seconds since 1970 UTC) as a local date-time value.
TDateTime UnixToDateTime(std::int64_t unix_time);

// --- helpers the walks share ------------------------------------------------
constexpr int kMaxListSteps = 1 << 22;  // a walk never takes more steps than this

// DOS stamp from a little-endian date and time field.
std::uint32_t Stamp(const std::uint8_t* date, const std::uint8_t* time);
std::string BaseName(const std::string& path);
std::string WithoutExtension(const std::string& name);
std::string FolderOf(const std::string& path);
// The file's own modification date.
TDateTime FileDate(const std::string& path);
// Zero-terminated string of at most `max` bytes at the stream position.
std::string ReadCString(TFileStream32& in, std::size_t max);
std::uint64_t Octal(const std::uint8_t* p, std::size_t len);

}  // namespace archive
