#include "archive/lha/lha_header.h"

#include <cstring>
#include <vector>

#include "archive/byte_io.h"
#include "archive/crc.h"
#include "archive/stored_name.h"

namespace archive {
namespace {

constexpr std::size_t kFixedSize = 22;
constexpr std::size_t kLevel3Size = 32;
// Level 3 names its header length in 32 bits; real headers stay far below.
constexpr std::uint64_t kMaxLevel3Header = 1 << 20;

bool IsShiftJisLead(std::uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFD); }

// A folder name of a type-2 extended header: "/", 0xFF and "\" separate
// folders (the second byte of a Shift-JIS character is left as it is); the
// result ends in "\".
std::string FolderName(const std::uint8_t* data, std::size_t size) {
  std::string out;
  for (std::size_t i = 0; i < size; ++i) {
    std::uint8_t b = data[i];
    if (IsShiftJisLead(b) && i + 1 < size) {
      out.push_back(static_cast<char>(b));
      out.push_back(static_cast<char>(data[++i]));
    } else if (b == '/' || b == 0xFF || b == '\\') {
      out.push_back('\\');
    } else {
      out.push_back(static_cast<char>(b));
    }
  }
  if (!out.empty() && out.back() != '\\') out.push_back('\\');
  return out;
}

// Walks the extended headers starting at `offset` whose first size is
// `size`, up to `limit` bytes from the header start. Each is a type byte, its
// data and the size of the next one in `width` bytes (2, or 4 in level 3).
// Sets the name and folder from types 1 and 2. False when one does not fit.
bool ReadExtendedHeaders(const LhaReadAt& read, std::uint64_t offset, std::uint32_t size,
                         std::uint64_t limit, std::string& name, std::string& folder,
                         std::uint64_t& end, std::size_t width = 2) {
  std::vector<std::uint8_t> ext;
  while (size != 0) {
    if (size < 1 + width || offset + size > limit) return false;
    ext.resize(size);
    if (read(offset, ext.data(), size) != size) return false;
    const std::uint8_t* data = ext.data() + 1;
    std::size_t data_size = size - 1 - width;
    if (ext[0] == 0x01) name.assign(reinterpret_cast<const char*>(data), data_size);
    if (ext[0] == 0x02) folder = FolderName(data, data_size);
    offset += size;
    const std::uint8_t* next = ext.data() + size - width;
    size = width == 4 ? Get32(next) : Get16(next);
  }
  end = offset;
  return true;
}

// Level 1: the byte at offset 1 is the sum (modulo 256) of the base header's
// bytes from offset 2 to its end.
bool Level1SumOk(const std::uint8_t* header, std::size_t size) {
  std::uint8_t sum = 0;
  for (std::size_t i = 2; i < size; ++i) sum = static_cast<std::uint8_t>(sum + header[i]);
  return sum == header[1];
}

// Level 2: the CRC-16 of a common extended header (type 0) over the whole
// header, taken with that CRC's two bytes as zeros. A header without one
// passes; sizes that do not fit are left to the extended-header walk.
bool Level2CrcOk(std::vector<std::uint8_t> header) {
  constexpr std::size_t kBase = 26;
  std::size_t pos = kBase;
  std::size_t ext = Get16(header.data() + kBase - 2);
  while (ext != 0) {
    if (ext < 3 || ext > header.size() - pos) return true;
    if (header[pos] == 0x00 && ext >= 5) {
      const std::uint16_t stored = Get16(header.data() + pos + 1);
      header[pos + 1] = header[pos + 2] = 0;
      return Crc16Of(header.data(), header.size()) == stored;
    }
    pos += ext;
    ext = Get16(header.data() + pos - 2);
  }
  return true;
}

}  // namespace

char LhaHeader::MethodChar() const {
  if (method[0] != '-' || method[1] != 'l' || method[2] != 'h' || method[4] != '-') return 0;
  char c = method[3];
  return (c >= '0' && c <= '7') || c == 'd' ? c : 0;
}

LhaHeaderResult ParseLhaHeader(const LhaReadAt& read, LhaHeader& header) {
  header = LhaHeader{};
  std::uint8_t fixed[kFixedSize];
  std::size_t got = read(0, fixed, kFixedSize);
  if (got == 0 || (got >= 1 && fixed[0] == 0)) return LhaHeaderResult::End;
  if (got < kFixedSize) return LhaHeaderResult::TooShort;

  // The method id: "-" and four more characters, the last "-" too.
  if (fixed[2] != '-' || fixed[6] != '-') return LhaHeaderResult::Bad;
  std::memcpy(header.method, fixed + 2, 5);
  header.packed_size = Get32(fixed + 7);
  header.unpacked_size = Get32(fixed + 11);
  header.stamp = Get32(fixed + 15);
  header.attributes = fixed[19];
  header.level = fixed[20];
  std::string name, folder;

  if (header.level == 0 || header.level == 1) {
    std::uint64_t total = std::uint64_t{fixed[0]} + 2;
    std::size_t name_len = fixed[21];
    std::size_t needed = kFixedSize + name_len + 2 + (header.level == 1 ? 3 : 0);
    if (total < needed) return LhaHeaderResult::Bad;
    std::vector<std::uint8_t> rest(total - kFixedSize);
    if (read(kFixedSize, rest.data(), rest.size()) != rest.size()) return LhaHeaderResult::Bad;
    if (header.level == 1) {
      std::vector<std::uint8_t> whole(fixed, fixed + kFixedSize);
      whole.insert(whole.end(), rest.begin(), rest.end());
      if (!Level1SumOk(whole.data(), whole.size())) return LhaHeaderResult::BadCrc;
    }
    name.assign(reinterpret_cast<const char*>(rest.data()), name_len);
    header.crc = Get16(rest.data() + name_len);
    std::uint64_t data_start = total;
    if (header.level == 1) {
      // Extended headers follow the base header and count in the packed size.
      std::uint32_t first = Get16(rest.data() + rest.size() - 2);
      std::uint64_t limit = total + header.packed_size;
      if (!ReadExtendedHeaders(read, total, first, limit, name, folder, data_start))
        return LhaHeaderResult::Bad;
      header.packed_size -= static_cast<std::uint32_t>(data_start - total);
    }
    header.data_offset = data_start;
    header.next_offset = data_start + header.packed_size;
  } else if (header.level == 2) {
    std::uint64_t total = Get16(fixed);
    if (total < 26) return LhaHeaderResult::Bad;
    std::vector<std::uint8_t> whole(total);
    if (read(0, whole.data(), whole.size()) != whole.size()) return LhaHeaderResult::Bad;
    if (!Level2CrcOk(whole)) return LhaHeaderResult::BadCrc;
    const std::uint8_t* more = whole.data() + kFixedSize;
    header.crc = static_cast<std::uint16_t>(fixed[21] | (more[0] << 8));
    std::uint32_t first = Get16(more + 2);
    std::uint64_t end = 0;
    if (!ReadExtendedHeaders(read, 26, first, total, name, folder, end)) return LhaHeaderResult::Bad;
    header.data_offset = total;
    header.next_offset = total + header.packed_size;
  } else if (header.level == 3) {
    // A 32-byte base header: the CRC at 21, the OS id at 23, the total
    // header length at 24 and the first extended header's size at 28.
    std::uint8_t more[10];
    if (read(kFixedSize, more, 10) != 10) return LhaHeaderResult::Bad;
    header.crc = static_cast<std::uint16_t>(fixed[21] | (more[0] << 8));
    const std::uint64_t total = Get32(more + 2);
    if (total < kLevel3Size || total > kMaxLevel3Header) return LhaHeaderResult::Bad;
    std::uint64_t end = 0;
    if (!ReadExtendedHeaders(read, kLevel3Size, Get32(more + 6), total, name, folder, end, 4))
      return LhaHeaderResult::Bad;
    header.data_offset = total;
    header.next_offset = total + header.packed_size;
  } else {
    return LhaHeaderResult::Bad;
  }
  header.name = folder + name;
  header.utf8_name = IsTodaysUtf8Name(header.name);
  return LhaHeaderResult::Ok;
}

}  // namespace archive
