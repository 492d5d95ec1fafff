// Small helpers the TAR, GZIP, LHA and ARJ readers share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "archive/arc_stream.h"

namespace archive {

// Reads up to `count` bytes at `base` + `offset` of the archive; the number read.
inline std::size_t ReadArchiveAt(TFileStream32& in, std::int64_t base, std::uint64_t offset,
                                 std::uint8_t* buffer, std::size_t count) {
  const std::int64_t at = base + static_cast<std::int64_t>(offset);
  if (at < base || at >= in.Size() || !in.Seek(at)) return 0;
  return in.Read(buffer, count);
}

// A header reader bound to the archive at `base`.
inline std::function<std::size_t(std::uint64_t, std::uint8_t*, std::size_t)> ArchiveReaderAt(
    TFileStream32& in, std::int64_t base) {
  return [&in, base](std::uint64_t offset, std::uint8_t* buffer, std::size_t count) {
    return ReadArchiveAt(in, base, offset, buffer, count);
  };
}

}  // namespace archive
