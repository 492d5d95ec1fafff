/*
 * Extracts ARJ archives, including sets split over numbered volumes, in two passes. ExtractEntries
 * first walks the headers of the first volume, and then of each following volume while the main
 * header sets the volume flag, recording each wanted entry's volume and header offset. It then
 * extracts the selection in order through ExtractOne, which parses each header again. Volumes are
 * opened on demand and cached in volumes_ for the run, and a password given once is kept for later
 * garbled entries.
 */
#include "archive/arj/un_arj.h"

#include "archive/arj/arj_header.h"
#include "archive/crc.h"
#include "archive/decoders/arj_method4.h"
#include "archive/decoders/static_huffman.h"
#include "archive/messages.h"
#include "archive/reader_support.h"
#include "os/fs_write.h"

namespace archive {
namespace {

// Upper bound on the headers walked per volume, so a corrupt chain cannot loop without end.
constexpr int kMaxEntries = 1 << 22;
constexpr int kMaxPasswordAttempts = 10;
constexpr std::uint8_t kMaxVersionNeeded = 3;
constexpr int kMaxVolumes = 999;

// Passes bytes on and keeps the CRC-32 of what it was given (one part of an
// entry that spans volumes carries the checksum of that part only).
class PartCrcSink final : public ByteSink {
 public:
  explicit PartCrcSink(ByteSink& inner) : inner_(inner) {}
  bool Write(const std::uint8_t* data, std::size_t count) override {
    reg_ = UpdateCrc32(reg_, data, count);
    return inner_.Write(data, count);
  }
  std::uint32_t Register() const { return reg_; }

 private:
  ByteSink& inner_;
  std::uint32_t reg_ = kCrc32Start;
};

}  // namespace

// The stem drops the last extension unless the last dot lies in a directory part. Numbers below
// 100 become .aNN and the others .NNN: for set.arj, 1 gives set.a01, 12 gives set.a12 and 345
// gives set.345.
std::string ArjVolumeName(const std::string& first, int n) {
  std::size_t dot = first.rfind('.');
  std::size_t sep = first.find_last_of("\\/:");
  std::string stem = (dot == std::string::npos || (sep != std::string::npos && dot < sep))
                         ? first
                         : first.substr(0, dot);
  const std::string digits = std::to_string(n % 1000);
  if (n < 100) return stem + ".a" + (n < 10 ? "0" : "") + digits;
  return stem + "." + std::string(3 - digits.size(), '0') + digits;
}

TUnArj::TUnArj() = default;

// Each byte is XORed with the next key byte; key_pos_ carries over between calls, so successive
// blocks of one part continue the key until SetKey restarts it.
void TUnArj::DecryptHook(std::uint8_t* data, std::size_t size) {
  if (!garbling_ || key_.empty()) return;
  for (std::size_t i = 0; i < size; ++i) {
    data[i] ^= static_cast<std::uint8_t>(key_[key_pos_]);
    if (++key_pos_ == key_.size()) key_pos_ = 0;
  }
}

// Volume 0 is the stream passed in; volume n is opened on first use and kept in volumes_[n - 1].
// On a cancel from OnNextVolume or an open failure the slot stays empty, so a later call tries
// again.
TFileStream32* TUnArj::Volume(TFileStream32& first, int n) {
  if (n == 0) return &first;
  if (n > kMaxVolumes) return nullptr;
  while (static_cast<int>(volumes_.size()) < n) volumes_.push_back(nullptr);
  auto& slot = volumes_[static_cast<std::size_t>(n - 1)];
  if (!slot) {
    std::string name = ArjVolumeName(ArchiveFile(), n);
    // A set held in memory has its volumes beside it there.
    MemoryArchive held;
    const bool in_memory = ArchiveMemory() && MemoryNeighbour && MemoryNeighbour(name, held);
    bool exists = in_memory || (!ArchiveMemory() && os::PathExists(name));
    if (OnNextVolume) {
      bool cancel = false;
      OnNextVolume(*this, name, std::to_string(n), exists, cancel);
      if (cancel) return nullptr;
    }
    auto stream = std::make_unique<TFileStream32>();
    if (ArchiveMemory() && MemoryNeighbour && MemoryNeighbour(name, held)) {
      stream->OpenMemory(held);
    } else if (!stream->Open(name)) {
      ReportError(name, "", msgOpenError, std::to_string(n));
      return nullptr;
    }
    slot = std::move(stream);
  }
  return slot.get();
}

void TUnArj::ExtractEntries(TFileStream32& in) {
  if (PasswordAttempts > kMaxPasswordAttempts) PasswordAttempts = kMaxPasswordAttempts;
  // Per-run state is reset so that a password, a garbling failure or cached volumes from an
  // earlier run do not carry over.
  kept_password_.clear();
  Password.clear();
  garbling_ = false;
  garble_failed_ = false;
  volumes_.clear();
  // Every volume of a set is walked in turn while its main header says
  // another one follows.
  bool continues = false;
  // The first volume is walked from the detected archive start, and later volumes from offset 0.
  SelectFromVolume(in, detect_.archive_start, 0, continues);
  for (int v = 1; continues && v <= kMaxVolumes && !IsCancelled(); ++v) {
    TFileStream32* next = Volume(in, v);
    if (!next) break;
    continues = false;
    SelectFromVolume(*next, 0, v, continues);
  }
  // Second pass: records are extracted in selection order, each from its recorded volume; records
  // whose volume cannot be opened are passed over.
  for (const TSelectionRecord& record : Selection()) {
    if (IsCancelled()) break;
    TFileStream32* stream = Volume(in, record.volume);
    if (stream) ExtractOne(*stream, record);
  }
  volumes_.clear();
}

void TUnArj::SelectFromVolume(TFileStream32& in, std::int64_t start, int volume, bool& continues) {
  std::int64_t pos = start;
  bool main = true;
  for (int n = 0; n < kMaxEntries && !IsCancelled(); ++n) {
    ArjHeader h;
    const ArjHeaderResult r = ParseArjHeader(ArchiveReaderAt(in, pos), h);
    if (r == ArjHeaderResult::BadCrc) ReportError(ArchiveFile(), "", msgHeaderCrcError);
    if (r != ArjHeaderResult::Ok) break;
    const std::int64_t data = pos + static_cast<std::int64_t>(h.header_size);
    if (main) {
      // The main header: the archive's own name and the volume flag.
      main = false;
      continues = (h.flags & kArjVolume) != 0;
      pos = data;
      continue;
    }
    const std::string name = PlatformName(h.name);
    // A part continued from the previous volume belongs to the entry that
    // started there. In a volume opened on its own, that start is missing:
    // the part is reported, never extracted as if it were the whole file.
    if ((h.flags & kArjExtFile) && volume == 0 && MatchesFileSpec(name))
      ReportError(name, "", msgBrokenVolumeChain);
    // Only entries that start in this volume are selected; continued parts and volume labels never
    // are, and a continued entry's later parts are reached through ExtractContinuation.
    if (!(h.flags & kArjExtFile) && h.file_type != kArjVolumeLabel && MatchesFileSpec(name)) {
      if (h.min_version > kMaxVersionNeeded) {
        ReportError(name, "", msgVersionError);
      } else if (h.method > 4 || (h.method == 4 && h.version == 1)) {
        ReportError(name, "", msgUnsupportedMethod);
      } else {
        TSelectionRecord record;
        record.flags = h.access_mode;
        record.volume = static_cast<std::uint16_t>(volume);
        record.header_offset = pos;
        SelectEntry(std::move(record), h.packed_size, h.unpacked_size, ArjDosStamp(h));
      }
    }
    // The next header follows the packed data; a size that runs past the end makes the next parse
    // fail and ends the walk.
    pos = data + static_cast<std::int64_t>(h.packed_size);
  }
}

// The kept password is reused without asking and is cleared only when an attempt with it fails. A
// refusal or an empty answer returns false.
bool TUnArj::ObtainPassword(const std::string& name) {
  if (!kept_password_.empty()) return true;
  if (!OnGetPassword) {
    ReportError(name, "OnGetPassword", msgEventNotAssigned);
    return false;
  }
  std::string answer;
  bool try_again = true;
  OnGetPassword(*this, name, answer, try_again);
  if (!try_again || answer.empty()) return false;
  kept_password_ = answer;
  return true;
}

// Each password byte is raised by the header's modifier, modulo 256: with modifier 3, a byte 0x61
// becomes 0x64.
void TUnArj::SetKey(std::uint8_t modifier) {
  key_ = kept_password_;
  for (char& c : key_) c = static_cast<char>(static_cast<std::uint8_t>(c) + modifier);
  key_pos_ = 0;
}

void TUnArj::ExtractOne(TFileStream32& in, const TSelectionRecord& record) {
  ArjHeader h;
  if (ParseArjHeader(ArchiveReaderAt(in, record.header_offset), h) != ArjHeaderResult::Ok) {
    ReportError(ArchiveFile(), "", msgBadFileHeader);
    return;
  }
  TEntryInfo info;
  info.stored_name = PlatformName(h.name);
  info.packed_size = h.packed_size;
  info.unpacked_size = h.unpacked_size;
  info.dos_stamp = ArjDosStamp(h);
  info.attributes = 0x20;  // the stored access mode is not applied
  info.is_directory = h.file_type == kArjDirectory;
  info.crc_width = 32;
  const bool garbled = (h.flags & kArjGarbled) != 0;
  info.encrypted = garbled;
  const std::int64_t data = record.header_offset + static_cast<std::int64_t>(h.header_size);
  const int attempts = PasswordAttempts > 0 ? PasswordAttempts : 1;

  for (int attempt = 0; attempt < attempts; ++attempt) {
    garbling_ = false;
    if (garbled) {
      // After a password failure, every later garbled entry is skipped and counted in the progress
      // by its packed size.
      if (garble_failed_) {
        SkipProgress(info.packed_size);
        return;
      }
      if (!ObtainPassword(info.stored_name)) {
        garble_failed_ = true;
        SkipProgress(info.packed_size);
        return;
      }
      SetKey(h.password_modifier);
    }
    switch (BeginEntry(info)) {
      case EntryStart::kSkipped:
        SkipProgress(info.packed_size);
        return;
      case EntryStart::kDirectory:
        return;
      case EntryStart::kWrite:
        break;
    }
    if (h.file_type != kArjBinary && h.file_type != kArjText) {
      UnacceptEntry();
      RaiseError(info.stored_name, msgUnknownFileType);
    }
    if (!OpenOutput()) return;
    // garbling_ is set only between opening the output and finishing the decode, and it is cleared
    // on every way out of this block.
    garbling_ = garbled;
    bool parts_ok = true;
    std::uint32_t part_crc = 0;
    try {
      DecodeData(in, h, data, part_crc);
      if (h.flags & kArjVolume) {
        // The entry goes on in the next volumes: its first part is checked
        // here, the others as they are appended.
        parts_ok = CrcMatches(32, h.crc, part_crc) && ExtractContinuation(in, record.volume, h);
      }
    } catch (const EArcError& e) {
      // A failed write ends the run; anything else ends only this attempt.
      if (e.Id() == msgWriteError || e.Id() == msgDiskFull) {
        garbling_ = false;
        throw;
      }
      parts_ok = false;
    }
    garbling_ = false;
    FinishOutput();
    // A split entry's header CRC covers only its first part, so the entry is judged by parts_ok,
    // where each part was checked against its own CRC; a whole entry is checked against the header
    // CRC.
    const bool pass = (h.flags & kArjVolume) ? VerdictWithoutCrc(parts_ok) : CheckCrc(32, h.crc);
    if (pass || !garbled) return;
    // A garbled entry that failed is unaccepted and its password forgotten, so the next attempt
    // asks again.
    UnacceptEntry();
    kept_password_.clear();
  }
  if (garbled) garble_failed_ = true;
}

// written counts the unpacked bytes so far, and each part must start there: after a first part of
// 1000 bytes the next needs ext_position 1000. The result is true only when a part without the
// volume flag ends the chain.
bool TUnArj::ExtractContinuation(TFileStream32& first, int volume, const ArjHeader& start) {
  std::uint64_t written = start.unpacked_size;
  bool more = true;
  for (int v = volume + 1; more && v <= kMaxVolumes; ++v) {
    TFileStream32* in = Volume(first, v);
    if (!in) return false;
    // The volume's main header, then the part: same name, continued, and
    // placed where the bytes so far end.
    ArjHeader main, part;
    if (ParseArjHeader(ArchiveReaderAt(*in, 0), main) != ArjHeaderResult::Ok) return false;
    const std::int64_t at = static_cast<std::int64_t>(main.header_size);
    if (ParseArjHeader(ArchiveReaderAt(*in, at), part) != ArjHeaderResult::Ok ||
        !(part.flags & kArjExtFile) || part.name != start.name || part.ext_position != written ||
        part.method > 4) {
      ReportError(ArchiveFile(), "", msgBrokenVolumeChain, std::to_string(v));
      return false;
    }
    // Each part carries its own modifier, so the key is rebuilt and restarted for each part.
    if (garbling_) SetKey(part.password_modifier);
    std::uint32_t crc = 0;
    if (!DecodeData(*in, part, at + static_cast<std::int64_t>(part.header_size), crc) ||
        !CrcMatches(32, part.crc, crc))
      return false;
    written += part.unpacked_size;
    more = (part.flags & kArjVolume) != 0;
  }
  return !more;
}

bool TUnArj::DecodeData(TFileStream32& in, const ArjHeader& h, std::int64_t data, std::uint32_t& crc) {
  crc = 0;
  if (!in.Seek(data)) {
    ReportError(EntryName(), "", msgUnexpectedEof);
    return false;
  }
  EntrySource source(*this, in, h.packed_size);
  EntrySink sink(*this, h.unpacked_size);
  PartCrcSink part(sink);
  DecodeStatus status = DecodeStatus::Ok;
  switch (h.method) {
    case 0: {
      // Stored: copied in blocks of at most 32768 bytes.
      std::vector<std::uint8_t> buf(32768);
      // Stored data is copied up to the smaller of the two sizes; a packed size of 70000 is copied
      // in blocks of 32768, 32768 and 4464.
      std::int64_t left = h.packed_size < h.unpacked_size ? h.packed_size : h.unpacked_size;
      while (left > 0 && status == DecodeStatus::Ok) {
        std::int64_t got = source.Read(buf.data(), static_cast<std::size_t>(std::min<std::int64_t>(left, 32768)));
        if (got <= 0) {
          status = DecodeStatus::UnexpectedEnd;
        } else if (!part.Write(buf.data(), static_cast<std::size_t>(got))) {
          status = DecodeStatus::WriteError;
        } else {
          left -= got;
        }
      }
      break;
    }
    case 1:
    case 2:
    case 3:
      status = DecodeStaticHuffman(source, part, h.unpacked_size, kArjParams);
      break;
    case 4:
      status = DecodeArjMethod4(source, part, h.unpacked_size);
      break;
    default:
      RaiseError(EntryName(), msgUnknownFileType);
  }
  // The register is complemented to give the CRC-32 that is compared with the header's.
  crc = ~part.Register();
  return ReportDecodeStatus(status, msgBadHuffmanCode);
}

}  // namespace archive
