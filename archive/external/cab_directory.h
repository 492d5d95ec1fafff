// The file records of a cabinet, read by our own code before the cabinet
// library is handed anything, with the fields it would take on trust
// checked: a header (36 bytes, "MSCF", then the optional reserve sizes and
// the names of the neighbouring cabinets), the folder records (8 bytes and
// the folder reserve), then the file records (16 bytes and a NUL-ended
// name), read where the libraries read them: right after the folders.
// Numbers are little-endian. What a library checks itself (compression
// types, data blocks) is left to it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/arc_stream.h"

namespace archive {

struct CabFileRecord {
  std::string name;            // as stored
  std::uint32_t size = 0;
  std::uint32_t folder_offset = 0;
  std::uint16_t folder = 0;    // index, or 0xFFFD..0xFFFF for a file across cabinets
  // The record holds up: its folder exists (or it runs into a neighbouring
  // cabinet the header names), and a folder within this cabinet holds it.
  bool sound = false;
};

struct CabDirectory {
  std::uint16_t folders = 0;
  bool has_previous = false, has_next = false;
  std::vector<CabFileRecord> files;  // in their order, as far as they could be read
};

// Folder indexes of files that run across cabinets.
inline constexpr std::uint16_t kCabContinuedFromPrevious = 0xFFFD;
inline constexpr std::uint16_t kCabContinuedToNext = 0xFFFE;
inline constexpr std::uint16_t kCabContinuedBoth = 0xFFFF;

// False when the header or the folder records cannot be read (not a
// cabinet, cut short); the file records read until one does not fit are in
// `out`.
bool ReadCabDirectory(TFileStream32& in, CabDirectory& out);

}  // namespace archive
