/*
 * Works out an archive's type and where it starts in a file or memory image, and fills a
 * DetectResult with these, the ZIP end record and its flags. DetectArchive reads up to 32767 bytes
 * from the start. An 'MZ' header sends it to DetectExecutable, which tries fixed self-extractor
 * offsets, offsets listed in the module's strings, the end of the DOS image and then a signature
 * scan from 17000 on. Other files skip leading zero bytes, classify the first four bytes with
 * ClassifySignature and fall back to ARC, ACE, uuencode, tar and a ZIP end-record search.
 * SearchZipEnd writes r.zip_end and r.zip_flags as a side effect, so callers clear them when its
 * result is not used.
 */
#include "archive/detect.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "archive/arc/arc_header.h"
#include "archive/arc_stream.h"
#include "archive/archive_input.h"
#include "archive/uue/uue_header.h"
#include "archive/zip/zip_cipher.h"
#include "archive/zip/zip_records.h"
#include "os/file.h"
#include "os/fs_write.h"
#include "os/module_strings.h"

namespace archive {

namespace {

// Packs the four characters low byte first, the order b0 to b3 in ClassifySignature, so a word
// read from a file can be compared with it directly.
constexpr std::uint32_t Word(char a, char b, char c, char d) {
  return static_cast<std::uint32_t>(static_cast<std::uint8_t>(a)) |
         (static_cast<std::uint32_t>(static_cast<std::uint8_t>(b)) << 8) |
         (static_cast<std::uint32_t>(static_cast<std::uint8_t>(c)) << 16) |
         (static_cast<std::uint32_t>(static_cast<std::uint8_t>(d)) << 24);
}

// Reads `count` bytes at `offset` of the file; false when they are not all there.
bool ReadAt(ArchiveInput& f, std::int64_t size, std::int64_t offset, void* buf, std::size_t count) {
  // The range is checked before seeking. Writing the test as count > size - offset avoids
  // overflowing offset + count.
  if (offset < 0 || offset > size || static_cast<std::int64_t>(count) > size - offset) return false;
  return f.Seek(offset) && f.ReadExact(buf, count);
}

struct ZipSearch {
  bool found = false;        // the search succeeded
  std::int64_t position = 0; // central directory offset, or the first local header
  std::int64_t first_local = -1;  // the first central record's local header, where it is one
};

// The end-of-central-directory search and the three flags.
ZipSearch SearchZipEnd(ArchiveInput& f, DetectResult& r) {
  ZipSearch out;
  const std::int64_t size = r.file_size;
  // Only the last 32768 bytes are searched, never the file's first byte. A file must be at least
  // 23 bytes to hold the 22-byte end record.
  std::int64_t n = std::min<std::int64_t>(32768, size - 1);
  if (n < 22) return out;
  std::vector<std::uint8_t> buf(static_cast<std::size_t>(n));
  if (!ReadAt(f, size, size - n, buf.data(), buf.size())) return out;
  // The scan runs backwards, and only the first candidate it meets is examined, since both
  // branches below return.
  for (std::int64_t p = n - 22; p >= 0; --p) {
    const std::uint8_t* q = buf.data() + p;
    if (q[0] != 0x50 || (q[1] != 0x4B && q[1] != 0x4C) || q[2] != 0x05 || q[3] != 0x06) continue;
    // The raw record is kept in r.zip_end before a local copy is deciphered, and the end flag
    // stays set even when the central directory is not found.
    std::memcpy(r.zip_end.data(), q, 22);
    r.zip_flags |= zhEndFound;
    std::uint8_t end[22];
    std::memcpy(end, q, 22);
    if (IsZipEncipheredSig(Get32(end))) DecipherZipHeader(end + 4, 18);
    // Offset 16 of the end record gives the central directory's offset, and offset 42 of a central
    // record gives its local header's offset.
    std::int64_t central = Get32(end + 16);
    std::uint8_t head[46];
    if (ReadAt(f, size, central, head, 46) && IsZipCentralSig(Get32(head))) {
      r.zip_flags |= zhCentralFound;
      if (IsZipEncipheredSig(Get32(head))) DecipherZipHeader(head + 4, 42);
      std::uint8_t local[30];
      if (ReadAt(f, size, Get32(head + 42), local, 30) && IsZipLocalSig(Get32(local))) {
        r.zip_flags |= zhLocalAtStart;
        out.first_local = Get32(head + 42);
      }
      r.zip_central_offset = central;
      out.found = true;
      out.position = central;
      return out;
    }
    // The central directory is not where the end record says: look for the
    // first local header from the start of the file.
    std::vector<std::uint8_t> block(32768 + 3);
    for (int b = 0; b < 4; ++b) {
      std::int64_t at = static_cast<std::int64_t>(b) * 32768;
      if (at >= size) break;
      std::size_t len = static_cast<std::size_t>(std::min<std::int64_t>(block.size(), size - at));
      if (!ReadAt(f, size, at, block.data(), len)) break;
      for (std::size_t i = 0; i + 4 <= len && i < 32768; ++i) {
        if (block[i] == 'P' && IsZipLocalSig(Get32(block.data() + i))) {
          // The flags are replaced rather than added to, so zhEndFound is dropped here, and all
          // flags are cleared when no local header is found.
          r.zip_flags = zhLocalAtStart;
          out.found = true;
          out.position = at + static_cast<std::int64_t>(i);
          return out;
        }
      }
    }
    r.zip_flags = 0;
    return out;
  }
  return out;
}

// Tries each line start in the first 5000 bytes as a uuencode begin line.
bool IsUue(const std::uint8_t* buf, std::size_t n) {
  n = std::min<std::size_t>(n, 5000);
  for (std::size_t p = 0; p + 2 < n; ++p) {
    if (p != 0 && buf[p - 1] != '\n') continue;
    std::string name;
    if (ParseUueBeginLine(std::string_view(reinterpret_cast<const char*>(buf + p), n - p), name)) return true;
  }
  return false;
}

// Characters that are not octal digits, such as spaces and NULs, are skipped instead of ending the
// number: "0001750 " gives 1000.
std::uint32_t OctalField(const std::uint8_t* p, std::size_t len) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < len; ++i)
    if (p[i] >= '0' && p[i] <= '7') v = (v << 3) | static_cast<std::uint32_t>(p[i] - '0');
  return v;
}

bool TarChecksumOk(const std::uint8_t* block) {
  std::uint32_t sum = 0;
  // The checksum field itself, bytes 148 to 155, is summed as eight spaces.
  for (int i = 0; i < 512; ++i) sum += (i >= 148 && i < 156) ? 32u : block[i];
  return sum == OctalField(block + 148, 8);
}

bool IsTar(ArchiveInput& f, std::int64_t size) {
  if (size <= 512) return false;
  std::uint8_t block[512];
  if (!ReadAt(f, size, 0, block, 512)) return false;
  // When the first block is typed 'V', the checksum of the second block is checked instead.
  if (block[156] == 'V' && !ReadAt(f, size, 512, block, 512)) return false;
  return TarChecksumOk(block);
}

// Known false hits of the block scan: a signature inside the self-extractor's
// own code is followed by values no archive header holds.
bool PlausibleZipLocal(const std::uint8_t* p, std::size_t left) {
  if (left < 30) return false;
  std::uint16_t version = Get16(p + 4), method = Get16(p + 8);
  return version <= 63 && method <= 99 && version != 0x4B50;
}
bool PlausibleBh(const std::uint8_t* p, std::size_t left) {
  return left >= 37 && Get16(p + 4) != 0;
}

struct ScanHit {
  TArcType type = atNA;
  std::int64_t start = 0;
};

// An ARC archive whose first entry is packed, squeezed or crunched (the
// signature table's rows cover only stored, crunched-8, squashed and folder
// entries): a sound first header whose data is followed by the end of the
// file or the marker of the next header.
bool IsArcOfOtherMethods(ArchiveInput& f, std::int64_t size, const std::uint8_t* b, std::size_t n,
                         std::int64_t start) {
  ArcHeader h;
  if (!PlausibleArcFirstHeader(b, n, size - start, h)) return false;
  const std::int64_t next = start + h.size + h.packed;
  if (next == size) return true;
  std::uint8_t marker = 0;
  return ReadAt(f, size, next, &marker, 1) && marker == kArcMarker;
}

// Scans up to 6 * 32768 bytes from offset 17000 and returns the first hit. ACE and LHA hits are
// moved back to their header's start, 7 and 2 bytes before the matched text.
ScanHit ScanFrom17000(ArchiveInput& f, std::int64_t size) {
  ScanHit hit;
  const std::int64_t from = 17000;
  if (size <= from) return hit;
  std::size_t len = static_cast<std::size_t>(std::min<std::int64_t>(6 * 32768, size - from));
  std::vector<std::uint8_t> buf(len);
  if (!ReadAt(f, size, from, buf.data(), len)) return hit;
  for (std::size_t i = 0; i + 4 <= len; ++i) {
    const std::uint8_t* p = buf.data() + i;
    std::size_t left = len - i;
    if (left >= 5 && std::memcmp(p, "**ACE", 5) == 0 && i >= 7) {
      hit = {atAceExe, from + static_cast<std::int64_t>(i) - 7};
    } else if (left >= 5 && p[0] == '-' && p[1] == 'l' && p[2] == 'h' && p[4] == '-' && i >= 2) {
      hit = {atLhaExe, from + static_cast<std::int64_t>(i) - 2};
    } else if (p[0] == 'B' && p[1] == 'H' && p[2] == 5 && p[3] == 7 && PlausibleBh(p, left)) {
      hit = {atBhExe, from + static_cast<std::int64_t>(i)};
    } else if (Get32(p) == 0x04034B50u && PlausibleZipLocal(p, left)) {
      hit = {atZipExe, from + static_cast<std::int64_t>(i)};
    } else if (std::memcmp(p, "Rar!", 4) == 0) {
      hit = {atRarExe, from + static_cast<std::int64_t>(i)};
    } else {
      continue;
    }
    return hit;
  }
  return hit;
}

bool EndsWithNoCase(const std::string& s, const char* suffix) {
  std::size_t n = std::strlen(suffix);
  if (s.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
  return true;
}

void DetectExecutable(ArchiveInput& f, const std::string& path, const std::uint8_t* buf,
                      std::size_t n, DetectResult& r) {
  const std::int64_t size = r.file_size;
  // Fixed offsets of known self-extractors.
  std::uint8_t probe[4];
  // A 0x1A, 0x09 pair at 7716 is taken as an ARC header starting at 7717.
  if (ReadAt(f, size, 7716, probe, 2) && probe[0] == 0x1A && probe[1] == 0x09) {
    r.type = atArcExe;
    r.archive_start = 7717;
    return;
  }
  for (std::int64_t at : {std::int64_t{7612}, std::int64_t{25661}}) {
    // SearchZipEnd may replace the flags, so zhLocalAtStart is set again after it.
    if (ReadAt(f, size, at, probe, 4) && Get32(probe) == 0x04034B50u) {
      r.type = atZipExe;
      r.archive_start = at;
      r.zip_flags = zhLocalAtStart;
      SearchZipEnd(f, r);
      r.zip_flags |= zhLocalAtStart;
      return;
    }
  }
  // Archive starts named by the module's string resources.
  for (const std::string& s : os::ReadModuleStrings(path, 1, 7, 5)) {
    // Only strings made entirely of digits are used. The first that is not, or that points past
    // the file, ends the list.
    if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
      break;
    std::int64_t at = std::stoll(s);
    if (at >= size) break;
    if (!ReadAt(f, size, at, probe, 4)) continue;
    TArcType t = ClassifySignature(Get32(probe), true);
    if (t != atNA) {
      r.type = t;
      r.archive_start = at;
      r.zip_flags |= zhLocalAtStart;
      if (t == atZipExe) SearchZipEnd(f, r), r.zip_flags |= zhLocalAtStart;
      return;
    }
  }
  // The end of the DOS image.
  if (n >= 6) {
    // The DOS header counts 512-byte pages at offset 4 and the bytes used in the last page at
    // offset 2, so 3 pages with 100 in the last give 3*512 + 100 - 512 = 1124.
    std::int64_t end = static_cast<std::int64_t>(Get16(buf + 4)) * 512 + Get16(buf + 2) - 512;
    if (ReadAt(f, size, end, probe, 4)) {
      std::uint32_t w = Get32(probe);
      if (w != 0x04034B50u) {
        bool arc_start = false;
        TArcType t = ClassifySignature(w, true, &arc_start);
        if (t != atNA) {
          r.type = t;
          // Signatures whose archive has the fixed ARC start use 7717 instead of the image end.
          r.archive_start = arc_start ? 7717 : end;
          return;
        }
        // No class at the image end: a ZIP behind a stub of any size is
        // still found by its end record (the scan below reaches ~213 KB).
        ZipSearch z = SearchZipEnd(f, r);
        if (z.found && (r.zip_flags & zhCentralFound)) {
          r.type = atZipExe;
          r.archive_start = z.first_local >= 0 ? z.first_local : z.position;
          return;
        }
        // Nothing was found, so the partial end-record data from the search is dropped.
        r.zip_end = {};
        r.zip_flags = 0;
      } else {
        // The image end holds a ZIP local header. The flags are cleared first so only this
        // search's results remain.
        r.zip_end = {};
        r.zip_flags = 0;
        ZipSearch z = SearchZipEnd(f, r);
        if (z.found) {
          r.type = atZipExe;
          // With a central directory found, the archive starts at the image end; otherwise it
          // starts at the local header found by the block scan.
          r.archive_start = (r.zip_flags & zhCentralFound) ? end : z.position;
          return;
        }
      }
    }
  }
  ScanHit hit = ScanFrom17000(f, size);
  if (hit.type != atNA) {
    r.type = hit.type;
    r.archive_start = hit.start;
    if (hit.type == atZipExe) {
      ZipSearch z = SearchZipEnd(f, r);
      // When the end search found no central directory, the block scan's local header replaces the
      // scan hit as the start.
      if (z.found && !(r.zip_flags & zhCentralFound)) r.archive_start = z.position;
      r.zip_flags |= zhLocalAtStart;
    }
  }
}

}  // namespace

// Maps the first four bytes, low byte first, to a type. `sfx` picks the self-extractor variant,
// and types without one give atUnsupported inside an executable. `arc_exe_start` is set only where
// the archive sits at the fixed start 7717.
TArcType ClassifySignature(std::uint32_t w, bool sfx, bool* arc_exe_start) {
  if (arc_exe_start) *arc_exe_start = false;
  auto arc7717 = [&]() {
    if (arc_exe_start) *arc_exe_start = true;
    return atArcExe;
  };
  // Whole-word rows first.
  if (w == Word('B', 'H', 5, 7)) return sfx ? atBhExe : atBh;
  if (w == Word('R', 'a', 'r', '!')) return sfx ? atRarExe : atRar;
  if (w == Word('P', 'K', 'G', '5')) return atUnknown;
  if (w == Word('M', 'S', 'C', 'F')) return sfx ? atUnsupported : atCab;
  if (w == Word(0x13, 0x5D, 0x65, static_cast<char>(0x8C))) return sfx ? atUnsupported : atMsGZ;
  if (w == Word(static_cast<char>(0xB7), static_cast<char>(0xDF), 'T', 'W')) return sfx ? arc7717() : atArc;
  const std::uint8_t b0 = w & 0xFF, b1 = (w >> 8) & 0xFF, b2 = (w >> 16) & 0xFF, b3 = w >> 24;
  if (b2 == '-' && b3 == 'l') return sfx ? atLhaExe : atLha;
  if (b0 == 0x1A && (b1 == 0x02 || b1 == 0x1E)) return sfx ? atUnsupported : atArc;
  if (b0 == 0x1A && (b1 == 0x08 || b1 == 0x09)) return sfx ? atArcExe : atArc;
  if (b0 == 0x1A && (b1 == 0x0A || b1 == 0x0B)) return sfx ? atPakExe : atPak;
  if ((b0 == 0x1F && (b1 == 0x1E || b1 == 0x8B || b1 == 0x9D || b1 == 0x9E || b1 == 0xA0)) ||
      (b0 == 0x25 && b1 == 0x21))
    return sfx ? atUnsupported : atGZip;
  if (b0 == 'H' && b1 == 'A') return sfx ? atUnsupported : atHA;
  // 'P' followed by 'K' to 'N'. The 1,2 and 7,8 pairs give atZipMV, two other pairs are rejected,
  // and the rest are ZIP.
  if (b0 == 0x50 && b1 >= 0x4B && b1 <= 0x4E) {
    if ((b2 == 0x01 && b3 == 0x02) || (b2 == 0x07 && b3 == 0x08)) return atZipMV;
    if ((b2 == 0x47 && b3 == 0x34) || (b2 == 0x43 && b3 == 0x49)) return atNA;
    return sfx ? atZipExe : atZip;
  }
  if (b0 == 'Z' && b1 == 'O') return sfx ? atUnsupported : atZoo;
  if (b0 == 0xB7 && (b1 == 0x92 || b1 == 0xDF)) return arc7717();
  if (b0 == 0x60 && b1 == 0xEA) return sfx ? atArjExe : atArj;
  return atNA;
}

// Returns the digits at the end of the extension plus one, keeping at most the last six; "a.r07"
// gives 8. No extension, or no digits at its end, gives `no_digits`.
int VolumeNumberFromName(const std::string& path, int no_digits) {
  std::size_t sep = path.find_last_of("\\/:");
  std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return no_digits;
  std::size_t end = path.size(), i = end;
  while (i > dot + 1 && std::isdigit(static_cast<unsigned char>(path[i - 1]))) --i;
  if (i == end) return no_digits;
  if (end - i > 6) i = end - 6;
  return std::stoi(path.substr(i)) + 1;
}

DetectResult DetectArchive(const std::string& path) { return DetectArchive(path, nullptr); }

DetectResult DetectArchive(const std::string& path, const MemoryArchive* bytes) {
  DetectResult r;
  try {
    ArchiveInput f;
    if (bytes) {
      f.OpenMemory(*bytes);
    } else if (!f.Open(path)) {
      return r;
    }
    r.file_size = f.Size();
    // Files under 20 bytes are never classified.
    if (r.file_size < 20) return r;
    std::vector<std::uint8_t> buf(static_cast<std::size_t>(std::min<std::int64_t>(32767, r.file_size)));
    if (!f.ReadExact(buf.data(), buf.size())) return r;
    const std::size_t n = buf.size();
    if (buf[0] == 'M' && buf[1] == 'Z') {
      DetectExecutable(f, bytes ? std::string() : path, buf.data(), n, r);
    } else {
      std::size_t i = 0;
      while (i < n && buf[i] == 0) ++i;
      bool arc_exe_start = false;
      TArcType cls = i + 4 <= n ? ClassifySignature(Get32(buf.data() + i), false, &arc_exe_start) : atNA;
      r.archive_start = cls == atNA ? 0 : (arc_exe_start ? 7717 : static_cast<std::int64_t>(i));
      if (cls == atFileOpenErr || cls == atUnknown) {
        r.type = cls;
      } else if (cls == atJar || cls == atZip || cls == atZipExe || cls == atZipMV) {
        r.type = cls;
        SearchZipEnd(f, r);
        // A ZIP cut short before its end record is still read through its
        // local headers.
        if (!(r.zip_flags & zhEndFound) && IsZipLocalSig(Get32(buf.data() + i))) r.zip_flags = zhLocalAtStart;
      } else if (cls != atNA) {
        r.type = cls;
      } else if (IsArcOfOtherMethods(f, r.file_size, buf.data() + i, n - i, static_cast<std::int64_t>(i))) {
        r.type = atArc;
        r.archive_start = static_cast<std::int64_t>(i);
      } else if (n >= 14 && std::memcmp(buf.data() + 7, "**ACE**", 7) == 0) {
        r.type = atAce;
      } else if (IsUue(buf.data(), n)) {
        r.type = atUUE;
      } else if (IsTar(f, r.file_size)) {
        r.type = atTar;
      } else {
        ZipSearch z = SearchZipEnd(f, r);
        if (z.found) {
          std::uint8_t end[22];
          std::memcpy(end, r.zip_end.data(), 22);
          if (IsZipEncipheredSig(Get32(end))) DecipherZipHeader(end + 4, 18);
          // Offset 4 of the end record is the disk number; a nonzero value marks a multi-volume
          // set.
          r.type = Get16(end + 4) != 0 ? atZipMV : atZip;
          if (!(r.zip_flags & zhCentralFound)) r.archive_start = z.position;
        } else {
          r.zip_end = {};
          r.zip_flags = 0;
        }
      }
    }
    if (r.type == atZip && EndsWithNoCase(path, ".jar")) r.type = atJar;
    // An archive that would start at or past the end of the file (a
    // self-extractor's fixed start in a short file) is none.
    if (r.type != atNA && r.archive_start >= r.file_size) {
      const std::int64_t file_size = r.file_size;
      r = DetectResult{};
      r.file_size = file_size;
    }
    // An archive in memory stands for a file that would be made now.
    r.creation_stamp = bytes ? os::NowDosStamp() : os::FileCreatedDosStamp(path);
  } catch (...) {
    DetectResult failed;
    return failed;
  }
  return r;
}

// Only ARJ, ACE and RAR types, plain or self-extracting, have a volume naming rule; every other
// type gives kNone.
VolumeRule VolumeRuleOf(TArcType type) {
  switch (type) {
    case atArj:
    case atArjExe:
      return VolumeRule::kNameFirstIsOne;
    case atAce:
    case atAceExe:
    case atRar:
    case atRarExe:
      return VolumeRule::kNameFirstIsZero;
    default:
      return VolumeRule::kNone;
  }
}

}  // namespace archive
