// The header parsers of the TAR, GZIP, LHA and ARJ readers, and the GZIP
// member inflater, on one input.
#include <cstring>

#include "archive/arj/arj_header.h"
#include "archive/gzip/gzip_members.h"
#include "archive/gzip/gzip_header.h"
#include "archive/lha/lha_header.h"
#include "archive/tar/tar_header.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto read_at = [&](std::uint64_t base) {
    return [=](std::uint64_t offset, std::uint8_t* buffer, std::size_t count) -> std::size_t {
      if (base + offset >= size) return 0;
      std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count, size - base - offset));
      std::memcpy(buffer, data + base + offset, n);
      return n;
    };
  };
  // Walk LHA and ARJ headers as the readers do.
  std::uint64_t pos = 0;
  for (int i = 0; i < 64 && pos < size; ++i) {
    archive::LhaHeader h;
    if (archive::ParseLhaHeader(read_at(pos), h) != archive::LhaHeaderResult::Ok) break;
    if (h.next_offset == 0) break;
    pos += h.next_offset;
  }
  pos = 0;
  for (int i = 0; i < 64 && pos < size; ++i) {
    archive::ArjHeader h;
    if (archive::ParseArjHeader(read_at(pos), h) != archive::ArjHeaderResult::Ok) break;
    pos += h.header_size + h.packed_size;
  }
  for (std::size_t off = 0; off + archive::kTarBlock <= size; off += archive::kTarBlock) {
    archive::TarHeader t;
    if (!archive::ParseTarHeader(data + off, t)) break;
  }
  archive::GzipHeader g;
  if (archive::ParseGzipHeader(data, size, g) == archive::GzipHeaderResult::Ok) {
    archive::MemorySource in(data + g.size, size - g.size);
    fuzz::CountingSink out(~std::uint64_t{0});
    archive::InflateGzipMembers(in, out);
  }
  return 0;
}
