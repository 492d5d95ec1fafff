// The per-format listing walks of TArcLister. Each walk reads its headers from
// the archive start found by detection, checks every field before using it,
// and hands each entry to Deliver; a header that does not decode ends the walk
// quietly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "archive/arc_lister.h"
#include "archive/arc_stream.h"

namespace archive {

class ListWalk {
 public:
  ListWalk(TArcLister& lister, TFileStream32& in) : lister_(lister), in_(in) {}

  TFileStream32& in() { return in_; }
  const DetectResult& detection() const { return lister_.Detection(); }
  const std::string& archive_file() const { return lister_.ArchiveFile(); }
  bool cancelled() const { return lister_.IsCancelled(); }

  // Stored name as listed: OEM-converted when asked, platform separators.
  std::string Name(const std::string& raw, bool utf8 = false) const { return lister_.PlatformName(raw, utf8); }
  // Hands one entry over; false ends the walk (cancelled). `rule` picks the
  // FileSpec test: the listing rule, the extraction rule (ZIP central
  // directory), or none (UUE).
  enum class Rule { kListing, kExtraction, kNone };
  bool Deliver(TArcEntry& entry, bool is_directory, Rule rule = Rule::kListing) {
    return lister_.Deliver(entry, is_directory, rule == Rule::kExtraction, rule == Rule::kNone);
  }
  void Report(const std::string& file, const std::string& extended, int id) {
    lister_.ReportError(file, extended, id);
  }
  // Reads `count` bytes at `offset`; false when they are not all there.
  bool ReadAt(std::int64_t offset, void* buf, std::size_t count) { return in_.ReadAt(offset, buf, count); }

  TArcLister& lister() { return lister_; }

 private:
  TArcLister& lister_;
  TFileStream32& in_;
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
