// Recognising the kind of an archive from its content.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "archive/arc_types.h"
#include "archive/zip/zip_records.h"

namespace archive {

struct DetectResult {
  TArcType type = atNA;
  std::int64_t file_size = 0;
  std::int64_t archive_start = 0;   // non-zero for self-extractors
  // ZIP: the end record as found in the file, where the central directory
  // starts, and the zhXxx flags.
  ZipEndRecord zip_end{};
  std::int64_t zip_central_offset = 0;
  std::uint8_t zip_flags = 0;
  // The file's creation time as a packed DOS stamp (0 when unknown).
  std::uint32_t creation_stamp = 0;
};

// Detection of the file at `path`; never throws. Unreadable files are atNA.
DetectResult DetectArchive(const std::string& path);
// Detection of an archive held in memory under the name `path` (`bytes`
// null: the file at `path`). A self-extractor's module strings are read
// from files only.
struct MemoryArchive;
DetectResult DetectArchive(const std::string& path, const MemoryArchive* bytes);

// The classes of the signature table for a little-endian word at the archive
// start; `self_extractor` picks the self-extractor column. atNA is "no class".
// `arc_exe_start` is set to 7717 for the rows that say so.
TArcType ClassifySignature(std::uint32_t word, bool self_extractor, bool* arc_exe_start = nullptr);

// Where the number of a volume comes from.
enum class VolumeRule {
  kNone,           // single-volume formats: 0
  kNameFirstIsOne, // from the name, the first volume counts 1 (ARJ)
  kNameFirstIsZero // from the name, the first volume counts 0 (ACE, RAR)
};
VolumeRule VolumeRuleOf(TArcType type);

// Volume number from the extension's trailing digits (+1), or `no_digits`.
int VolumeNumberFromName(const std::string& path, int no_digits);

}  // namespace archive
