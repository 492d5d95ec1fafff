// Listing walks of the formats besides ZIP. Offsets are from the start of each
// header, numbers little-endian, dates packed DOS stamps unless said.
#include <algorithm>
#include <cstring>
#include <vector>

#include "archive/arj_header.h"
#include "archive/list_walk.h"
#include "archive/messages.h"
#include "archive/reader_support.h"
#include "archive/un_arj.h"
#include "os/fs_write.h"

namespace archive {

namespace {

constexpr int kMaxEntries = 1 << 22;  // a walk never takes more steps than this

std::uint32_t Stamp(const std::uint8_t* date, const std::uint8_t* time) {
  return (static_cast<std::uint32_t>(Get16(date)) << 16) | Get16(time);
}

std::string BaseName(const std::string& path) {
  std::size_t p = path.find_last_of("\\/:");
  return p == std::string::npos ? path : path.substr(p + 1);
}

std::string WithoutExtension(const std::string& name) {
  std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string FolderOf(const std::string& path) {
  std::size_t p = path.find_last_of(os::kPathSeparator);
  return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

TDateTime FileDate(const std::string& path) {
  return TArcCommon::DosStampToDateTime(os::FileModifiedDosStamp(path));
}

// Zero-terminated string of at most `max` bytes at the stream position.
std::string ReadCString(TFileStream32& in, std::size_t max) {
  std::string s;
  char c;
  while (s.size() < max && in.Read(&c, 1) == 1 && c != '\0') s.push_back(c);
  return s;
}

std::uint64_t Octal(const std::uint8_t* p, std::size_t len) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < len; ++i)
    if (p[i] >= '0' && p[i] <= '7') v = ((v << 3) | static_cast<std::uint64_t>(p[i] - '0')) & 0xFFFFFFFFFFull;
  return v;
}

}  // namespace

TDateTime UnixToDateTime(std::int64_t unix_time) {
  // The rules extraction gives files (UnixTimeToDosStamp): 0 is 1980-01-01
  // 00:01:00, a negative time counts by its absolute value.
  if (unix_time == 0) return TArcCommon::EncodeDateTime(1980, 1, 1, 0, 1, 0);
  if (unix_time < 0) unix_time = -unix_time;
  os::LocalTime t{};
  if (!os::UnixToLocal(unix_time, t)) return TArcCommon::kInvalidDosDate;
  return TArcCommon::EncodeDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

void WalkGzip(ListWalk& w) {
  const std::int64_t size = w.in().Size();
  std::uint8_t h[10];
  if (!w.ReadAt(0, h, 10)) return;
  TArcEntry e;
  const std::string base = WithoutExtension(BaseName(w.archive_file()));
  if (h[0] == 0x1F && (h[1] == 0x8B || h[1] == 0x9E)) {
    const std::uint8_t flags = h[3];
    std::int64_t pos = 10;
    if (flags & 0x04) {
      std::uint8_t x[2];
      if (!w.ReadAt(pos, x, 2)) return;
      pos += 2 + Get16(x);
    }
    std::string name;
    if (flags & 0x08) {
      if (!w.in().Seek(pos)) return;
      name = ReadCString(w.in(), 255);
      pos = w.in().Position();
      // A name longer than the limit: step to its end.
      if (name.size() == 255) {
        ReadCString(w.in(), static_cast<std::size_t>(size));
        pos = w.in().Position();
      }
    }
    if (flags & 0x10) {
      if (!w.in().Seek(pos)) return;
      ReadCString(w.in(), static_cast<std::size_t>(size));
      pos = w.in().Position();
    }
    if (flags & 0x02) pos += 2;
    e.file_name = (flags & 0x08) ? w.Name(name) : base;
    std::uint32_t mtime = Get32(h + 4);
    e.date = mtime ? UnixToDateTime(mtime) : FileDate(w.archive_file());
    std::uint8_t tail[4];
    e.packed_size = std::max<std::int64_t>(0, size - pos - 8);
    e.unpacked_size = w.ReadAt(size - 4, tail, 4) ? Get32(tail) : 0;
    if (e.unpacked_size < e.packed_size) e.unpacked_size = e.packed_size;
    e.method = h[2];
    e.method_name = "Deflated";
  } else {
    e.file_name = base;
    e.date = FileDate(w.archive_file());
    e.packed_size = e.unpacked_size = std::max<std::int64_t>(0, size - 10);
  }
  w.Deliver(e, false);
}

void WalkTar(ListWalk& w) {
  const std::int64_t size = w.in().Size();
  std::int64_t pos = 0;
  std::uint8_t b[512];
  for (int n = 0; n < kMaxEntries && !w.cancelled() && w.ReadAt(pos, b, 512); ++n) {
    const std::uint64_t stored_sum = Octal(b + 148, 8);
    if (stored_sum == 0) return;
    std::uint32_t sum = 0;
    for (int i = 0; i < 512; ++i) sum += (i >= 148 && i < 156) ? 32u : b[i];
    if (sum != stored_sum) return;
    const std::uint64_t data = Octal(b + 124, 12);
    const std::uint8_t type = b[156];
    std::string raw(reinterpret_cast<const char*>(b), strnlen(reinterpret_cast<const char*>(b), 100));
    std::string name = w.Name(raw);
    while (!name.empty() && name.back() == os::kPathSeparator) name.pop_back();
    if (type == '5' || type == 0 || type == '0' || type == '1' || type == '2') {
      TArcEntry e;
      e.file_name = name;
      e.packed_size = e.unpacked_size = static_cast<std::int64_t>(data);
      e.date = UnixToDateTime(static_cast<std::int64_t>(Octal(b + 136, 12)));
      e.attributes = type == '5' ? 0x10 : 0x20;
      e.method_name = "Stored";
      if (!w.Deliver(e, type == '5')) return;
    }
    const std::uint64_t step = 512 + ((data + 511) / 512) * 512;
    if (step > static_cast<std::uint64_t>(size - pos)) return;
    pos += static_cast<std::int64_t>(step);
  }
}

void WalkArc(ListWalk& w) {
  std::int64_t pos = w.detection().archive_start;
  std::string prefix;
  std::uint8_t h[29];
  for (int n = 0; n < kMaxEntries && !w.cancelled(); ++n) {
    if (!w.ReadAt(pos, h, 2) || h[0] != 0x1A) return;
    const std::uint8_t method = h[1];
    if (method == 0 || method == 0x1F) return;
    // Method 1 is the old form without the unpacked size.
    const std::size_t head = method == 1 ? 25 : 29;
    if (!w.ReadAt(pos, h, head)) return;
    std::string raw(reinterpret_cast<const char*>(h + 2), strnlen(reinterpret_cast<const char*>(h + 2), 13));
    TArcEntry e;
    e.packed_size = Get32(h + 15);
    e.unpacked_size = method == 1 ? e.packed_size : Get32(h + 25);
    e.date = TArcCommon::DosStampToDateTime(Stamp(h + 19, h + 21));
    e.crc = Get16(h + 23);
    e.method = method;
    if (method == 0x1E) {
      // Folders nest by name length; a prefix this long is damage, not a tree.
      if (prefix.size() > 1024) return;
      prefix += w.Name(raw) + os::kPathSeparator;
      e.file_name = prefix;
      e.attributes = 0x10;
      if (!w.Deliver(e, true)) return;
      pos += static_cast<std::int64_t>(head);  // the folder's entries follow
      continue;
    }
    e.file_name = prefix + w.Name(raw);
    if (!w.Deliver(e, false)) return;
    pos += static_cast<std::int64_t>(head) + e.packed_size;
  }
}

// An ARJ entry continued in the next volumes: the sizes of its parts there
// (each the first entry of its volume, continued from the previous one and of
// the same name) are added; the walk stops at a missing or unfitting part.
void AddArjContinuation(ListWalk& w, const std::string& raw_name, TArcEntry& e) {
  const int first_next = std::max(1, w.lister().VolumeNumber());
  for (int v = first_next; v < first_next + 999 && !w.cancelled(); ++v) {
    TFileStream32 in;
    if (!in.Open(ArjVolumeName(w.archive_file(), v))) return;
    ArjHeader main, part;
    if (ParseArjHeader(ArchiveReaderAt(in, 0), main) != ArjHeaderResult::Ok ||
        ParseArjHeader(ArchiveReaderAt(in, static_cast<std::int64_t>(main.header_size)), part) !=
            ArjHeaderResult::Ok ||
        !(part.flags & kArjExtFile) || part.name != raw_name)
      return;
    e.packed_size += part.packed_size;
    e.unpacked_size += part.unpacked_size;
    if (!(part.flags & kArjVolume)) return;
  }
}

void WalkArj(ListWalk& w) {
  std::int64_t pos = w.detection().archive_start;
  std::uint8_t b[2600 + 4];
  bool main = true;
  const bool multi_volume = w.lister().VolumeNumber() > 1;
  for (int n = 0; n < kMaxEntries && !w.cancelled(); ++n) {
    if (!w.ReadAt(pos, b, 4) || b[0] != 0x60 || b[1] != 0xEA) return;
    const std::uint16_t basic = Get16(b + 2);
    if (basic == 0 || basic > 2600 || basic < 30) return;
    if (!w.ReadAt(pos + 4, b, basic)) return;
    const std::uint8_t first = b[0];
    if (first >= basic || first < 30) return;
    std::uint8_t ext[2];
    std::int64_t after = pos + 4 + basic + 4;
    // Extended headers (size, data, CRC) until a zero size.
    for (int k = 0; k < 64; ++k) {
      if (!w.ReadAt(after, ext, 2)) return;
      after += 2;
      if (Get16(ext) == 0) break;
      after += Get16(ext) + 4;
    }
    const std::uint32_t packed = Get32(b + 12);
    if (main) {
      main = false;
      pos = after;
      continue;
    }
    const std::uint8_t flags = b[4];
    std::string raw(reinterpret_cast<const char*>(b + first),
                    strnlen(reinterpret_cast<const char*>(b + first), basic - first));
    TArcEntry e;
    e.file_name = w.Name(raw);
    e.version_made = b[1];
    e.version_needed = b[2];
    e.encrypted = (flags & 0x01) != 0;
    e.method = b[5];
    // ARJ for Unix (host 2) keeps a Unix time where the others keep a DOS stamp.
    e.date = b[3] == 2 ? UnixToDateTime(Get32(b + 8)) : TArcCommon::DosStampToDateTime(Get32(b + 8));
    e.packed_size = packed;
    e.unpacked_size = Get32(b + 16);
    e.crc = Get32(b + 20);
    e.attributes = Get16(b + 26);
    e.volume_num = w.lister().VolumeNumber();
    const bool from_previous = (flags & 0x08) != 0;
    if (flags & 0x04) AddArjContinuation(w, raw, e);
    if (!(multi_volume && from_previous) && !w.Deliver(e, b[6] == 3)) return;
    pos = after + packed;
  }
}

void WalkAce(ListWalk& w) {
  const std::int64_t start = w.detection().archive_start;
  std::uint8_t h[35];
  if (!w.ReadAt(start, h, 4)) return;
  std::int64_t pos = start + Get16(h + 2) + 4;
  for (int n = 0; n < kMaxEntries && !w.cancelled(); ++n) {
    if (!w.ReadAt(pos, h, 35)) return;
    const std::uint16_t head = Get16(h + 2);
    if (h[4] != 1 || head < 31) return;
    const std::uint16_t flags = Get16(h + 5);
    const std::uint16_t name_len = Get16(h + 33);
    std::string raw(std::min<std::size_t>(name_len, 255), '\0');
    if (!w.ReadAt(pos + 35, raw.data(), raw.size())) return;
    TArcEntry e;
    e.file_name = w.Name(raw);
    e.packed_size = Get32(h + 7);
    e.unpacked_size = Get32(h + 11);
    e.date = TArcCommon::DosStampToDateTime(Get32(h + 15));
    e.attributes = Get32(h + 19);
    e.crc = Get32(h + 23);
    e.encrypted = (flags & 0x4000) != 0;
    e.volume_num = w.lister().VolumeNumber();
    if (!(flags & 0x1000) && !w.Deliver(e, (e.attributes & 0x10) != 0)) return;
    pos += static_cast<std::int64_t>(head) + 4 + e.packed_size;
  }
}

void WalkBh(ListWalk& w) {
  std::int64_t pos = w.detection().archive_start;
  std::uint8_t h[37];
  for (int n = 0; n < kMaxEntries && !w.cancelled(); ++n) {
    if (!w.ReadAt(pos, h, 37) || std::memcmp(h, "BH\x05\x07", 4) != 0 || Get16(h + 4) == 0) return;
    const std::uint16_t name_len = Get16(h + 33);
    std::string raw(std::min<std::size_t>(name_len, 255), '\0');
    if (!w.ReadAt(pos + 37, raw.data(), raw.size())) return;
    TArcEntry e;
    e.file_name = w.Name(raw);
    e.version_made = h[7];
    e.version_needed = h[8];
    e.encrypted = (h[9] & 1) != 0;
    e.method = h[10];
    e.date = TArcCommon::DosStampToDateTime(Get32(h + 11));
    e.packed_size = Get32(h + 15);
    e.unpacked_size = Get32(h + 19);
    e.crc = Get32(h + 23);
    e.attributes = Get32(h + 27);
    if (!w.Deliver(e, (e.attributes & 0x10) != 0)) return;
    pos += 37 + static_cast<std::int64_t>(name_len) + e.packed_size;
  }
}

namespace {

// One cabinet's file records; the name of the next cabinet, if any.
bool ListCabinet(ListWalk& w, TFileStream32& in, bool continuation, std::string& next) {
  next.clear();
  std::uint8_t h[36];
  if (!in.Seek(0) || !in.ReadExact(h, 36) || std::memcmp(h, "MSCF", 4) != 0) return false;
  const std::uint32_t first_file = Get32(h + 16);
  const std::uint16_t files = Get16(h + 28);
  const std::uint16_t flags = Get16(h + 30);
  std::int64_t pos = 36;
  if (flags & 0x0004) {
    std::uint8_t r[4];
    if (!in.ReadExact(r, 4)) return false;
    pos += 4 + Get16(r);
  }
  if (!in.Seek(pos)) return false;
  if (flags & 0x0001) {
    ReadCString(in, 256);
    ReadCString(in, 256);
  }
  if (flags & 0x0002) {
    next = ReadCString(in, 256);
    ReadCString(in, 256);
  }
  pos = first_file;
  for (int i = 0; i < files && !w.cancelled(); ++i) {
    std::uint8_t f[16];
    if (!in.Seek(pos) || !in.ReadExact(f, 16)) {
      w.Report(w.archive_file(), "", msgBadFileHeader);
      return false;
    }
    std::string raw = ReadCString(in, 256);
    pos = in.Position();
    const std::uint16_t folder = Get16(f + 8);
    const std::uint16_t attrs = Get16(f + 14);
    // Files continued from the previous cabinet were listed with it.
    if (continuation && (folder == 0xFFFD || folder == 0xFFFF)) continue;
    TArcEntry e;
    e.file_name = w.Name(raw, (attrs & 0x80) != 0);
    e.packed_size = e.unpacked_size = Get32(f);
    e.date = TArcCommon::DosStampToDateTime(Stamp(f + 10, f + 12));
    e.attributes = attrs;
    if (!w.Deliver(e, (attrs & 0x10) != 0)) return false;
  }
  return true;
}

}  // namespace

void WalkCab(ListWalk& w) {
  std::string next;
  if (!ListCabinet(w, w.in(), false, next)) return;
  std::vector<std::string> seen{BaseName(w.archive_file())};
  const std::string folder = FolderOf(w.archive_file());
  for (int k = 0; k < 64 && !next.empty() && !w.cancelled(); ++k) {
    const std::string base = BaseName(next);
    if (std::find(seen.begin(), seen.end(), base) != seen.end()) return;
    seen.push_back(base);
    TFileStream32 in;
    if (!in.Open(folder + base)) return;
    if (!ListCabinet(w, in, true, next)) return;
  }
}

void WalkHa(ListWalk& w) {
  std::uint8_t h[17];
  if (!w.ReadAt(0, h, 4)) return;
  const std::uint16_t count = Get16(h + 2);
  std::int64_t pos = 4;
  for (int n = 0; n < count && !w.cancelled(); ++n) {
    if (!w.ReadAt(pos, h, 17) || !w.in().Seek(pos + 17)) return;
    std::string path = ReadCString(w.in(), 1024);
    std::string name = ReadCString(w.in(), 1024);
    std::uint8_t mdi_len;
    if (w.in().Read(&mdi_len, 1) != 1) return;
    std::int64_t after = w.in().Position() + mdi_len;
    for (char& c : path)
      if (static_cast<std::uint8_t>(c) == 0xFF) c = '\\';
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path.push_back('\\');
    TArcEntry e;
    e.file_name = w.Name(path + name);
    e.method = h[0] & 0x0F;
    e.packed_size = Get32(h + 1);
    e.unpacked_size = Get32(h + 5);
    e.crc = Get32(h + 9);
    e.date = UnixToDateTime(Get32(h + 13));
    if (!w.Deliver(e, false)) return;
    pos = after + e.packed_size;
  }
}

void WalkLha(ListWalk& w) {
  const std::int64_t size = w.in().Size();
  std::int64_t pos = w.detection().archive_start;
  std::uint8_t h[22];
  for (int n = 0; n < kMaxEntries && !w.cancelled(); ++n) {
    if (!w.ReadAt(pos, h, 22) || h[0] == 0) return;
    if (h[2] != '-' || h[6] != '-') return;
    const int level = h[20];
    const std::uint32_t packed = Get32(h + 7);
    std::string name, folder;
    std::int64_t next;
    std::int64_t ext_pos;
    std::uint32_t ext_size = 0;
    std::uint32_t ext_width = 2;  // bytes of each "next size" field
    std::int64_t header_end;
    if (level == 0 || level == 1) {
      const std::int64_t head = h[0];
      header_end = pos + 2 + head;
      name.assign(h[21], '\0');
      if (22 + static_cast<std::int64_t>(name.size()) > head + 2 ||
          !w.ReadAt(pos + 22, name.data(), name.size()))
        return;
      next = pos + 2 + head + packed;
      std::uint8_t s[2];
      if (level == 1 && w.ReadAt(header_end - 2, s, 2)) ext_size = Get16(s);
      ext_pos = header_end;
    } else if (level == 2) {
      const std::int64_t total = Get16(h);
      if (total < 26) return;
      header_end = pos + total;
      std::uint8_t s[4];
      if (!w.ReadAt(pos + 22, s, 4)) return;
      ext_size = Get16(s + 2);
      ext_pos = pos + 26;
      next = pos + total + packed;
    } else if (level == 3) {
      // 32-byte base header: total header length at 24, first extended
      // header size at 28, both 32-bit; extended header sizes are 32-bit.
      std::uint8_t s[10];
      if (!w.ReadAt(pos + 22, s, 10)) return;
      const std::int64_t total = Get32(s + 2);
      if (total < 32 || total > size - pos) return;
      header_end = pos + total;
      ext_size = Get32(s + 6);
      ext_width = 4;
      ext_pos = pos + 32;
      next = pos + total + packed;
    } else {
      return;
    }
    // Extended headers: type, data, size of the next one.
    for (int k = 0; k < 256 && ext_size >= 1 + ext_width; ++k) {
      if (ext_size > size - ext_pos) break;
      std::vector<std::uint8_t> x(ext_size);
      if (!w.ReadAt(ext_pos, x.data(), x.size())) break;
      const std::string data(reinterpret_cast<const char*>(x.data() + 1), ext_size - 1 - ext_width);
      if (x[0] == 1) {
        name = data;
      } else if (x[0] == 2) {
        folder = data;
        for (char& c : folder)
          if (static_cast<std::uint8_t>(c) == 0xFF || c == '/') c = '\\';
        if (!folder.empty() && folder.back() != '\\') folder.push_back('\\');
      }
      ext_pos += ext_size;
      ext_size = ext_width == 4 ? Get32(x.data() + ext_size - 4) : Get16(x.data() + ext_size - 2);
    }
    TArcEntry e;
    e.file_name = w.Name(folder + name);
    e.method_name.assign(reinterpret_cast<const char*>(h + 2), 5);
    e.packed_size = packed;
    e.unpacked_size = Get32(h + 11);
    e.date = level >= 2 ? UnixToDateTime(Get32(h + 15)) : TArcCommon::DosStampToDateTime(Get32(h + 15));
    e.attributes = level >= 2 ? 0x20 : h[19];
    const bool dir = h[5] == 'd';
    if (!w.Deliver(e, dir)) return;
    if (next <= pos) return;
    pos = next;
  }
}

void WalkRar(ListWalk& w) {
  const std::int64_t start = w.detection().archive_start;
  std::uint8_t h[32];
  if (!w.ReadAt(start + 7, h, 7)) return;
  std::int64_t pos = start + 7 + std::max<std::uint16_t>(13, Get16(h + 5));
  for (int n = 0; n < kMaxEntries && !w.cancelled(); ++n) {
    if (!w.ReadAt(pos, h, 7)) return;
    const std::uint8_t type = h[2];
    const std::uint16_t flags = Get16(h + 3);
    const std::uint16_t head = Get16(h + 5);
    if (head < 7) return;
    std::int64_t data = 0;
    if (type == 0x74) {
      if (head < 32 || !w.ReadAt(pos, h, 32)) return;
      data = Get32(h + 7);
      const std::uint16_t name_len = Get16(h + 26);
      if (32 + static_cast<std::int64_t>(name_len) > head) return;
      std::string raw(std::min<std::size_t>(name_len, 260), '\0');
      if (!w.ReadAt(pos + 32, raw.data(), raw.size())) return;
      TArcEntry e;
      e.file_name = w.Name(raw);
      e.packed_size = data;
      e.unpacked_size = Get32(h + 11);
      e.crc = Get32(h + 16);
      e.date = TArcCommon::DosStampToDateTime(Get32(h + 20));
      e.version_needed = h[24];
      e.method = h[25];
      e.attributes = Get32(h + 28);
      e.encrypted = (flags & 0x04) != 0;
      e.volume_num = w.lister().VolumeNumber();
      const bool dir = h[15] == 3 ? (e.attributes & 0x4000) != 0 : (e.attributes & 0x10) != 0;
      if (!(flags & 0x01) && !w.Deliver(e, dir)) return;
    } else if (flags & 0x8000) {
      std::uint8_t s[4];
      if (!w.ReadAt(pos + 7, s, 4)) return;
      data = Get32(s);
    } else if (type != 0x75) {
      return;
    }
    if (type == 0x74 && !(flags & 0x8000)) return;
    pos += head + data;
  }
}

void WalkUue(ListWalk& w) {
  const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(32768, w.in().Size()));
  std::string buf(n, '\0');
  if (!w.ReadAt(0, buf.data(), n)) return;
  std::size_t p = 0;
  for (;;) {
    p = buf.find("begin ", p);
    if (p == std::string::npos) return;
    if (p == 0 || buf[p - 1] == '\n') break;
    ++p;
  }
  std::size_t q = p + 6;
  while (q < n && buf[q] == ' ') ++q;
  while (q < n && buf[q] != ' ' && buf[q] != '\n') ++q;  // the mode
  if (q >= n || buf[q] != ' ') return;
  ++q;
  std::string name;
  while (q < n && name.size() < 255 && buf[q] != ' ' && buf[q] != '\r' && buf[q] != '\n') name.push_back(buf[q++]);
  TArcEntry e;
  e.file_name = w.Name(name);
  e.date = FileDate(w.archive_file());
  e.packed_size = e.unpacked_size = w.in().Size();
  w.Deliver(e, false, ListWalk::Rule::kNone);
}

void WalkZoo(ListWalk& w) {
  std::uint8_t h[58];
  if (!w.ReadAt(0, h, 32)) return;
  const std::uint32_t first = Get32(h + 24);
  if (first + Get32(h + 28) != 0) return;
  std::int64_t pos = first;
  for (int n = 0; n < kMaxEntries && !w.cancelled(); ++n) {
    if (!w.ReadAt(pos, h, 58) || Get32(h) != 0xFDC4A7DCu) return;
    const std::uint32_t next = Get32(h + 6);
    if (next == 0) return;
    std::string raw(reinterpret_cast<const char*>(h + 38), strnlen(reinterpret_cast<const char*>(h + 38), 13));
    TArcEntry e;
    e.file_name = w.Name(raw);
    e.method = h[5];
    e.date = TArcCommon::DosStampToDateTime(Stamp(h + 14, h + 16));
    e.crc = Get16(h + 18);
    e.unpacked_size = Get32(h + 20);
    e.packed_size = Get32(h + 24);
    e.version_made = h[28];
    e.version_needed = h[29];
    if (!w.Deliver(e, false)) return;
    if (next <= static_cast<std::uint32_t>(pos)) return;
    pos = next;
  }
}

}  // namespace archive
