/*
 * Extracts ARJ archives in two passes. SelectFromVolume walks the headers from the archive start,
 * skips the main header and selects the matching entries whose version and method are supported.
 * ExtractOne then rereads each selected header by its offset, decodes the data with the stored,
 * static-Huffman or method-4 decoder and checks the CRC-32. Garbled data is undone by DecryptHook,
 * which TUnBase calls on every archive read, XORing the bytes with a key built from the password
 * and the entry's modifier. One password is kept across entries, and a failing one is dropped and
 * asked for again up to PasswordAttempts times.
 */
#include "archive/un_arj.h"

#include "archive/arj_header.h"
#include "archive/decoders/arj_method4.h"
#include "archive/decoders/static_huffman.h"
#include "archive/messages.h"
#include "archive/reader_support.h"

namespace archive {
namespace {

// Caps the header walk at 4,194,304 headers.
constexpr int kMaxEntries = 1 << 22;
constexpr int kMaxPasswordAttempts = 10;
constexpr std::uint8_t kMaxVersionNeeded = 3;

}  // namespace

TUnArj::TUnArj() = default;

void TUnArj::DecryptHook(std::uint8_t* data, std::size_t size) {
  if (!garbling_ || key_.empty()) return;
  for (std::size_t i = 0; i < size; ++i) {
    // key_pos_ runs on across calls, so data read in several blocks is XORed as one stream;
    // ExtractOne resets it for each entry.
    data[i] ^= static_cast<std::uint8_t>(key_[key_pos_]);
    if (++key_pos_ == key_.size()) key_pos_ = 0;
  }
}

void TUnArj::ExtractEntries(TFileStream32& in) {
  // Clamps the attempt count to 10, and the property keeps the clamped value after the run.
  if (PasswordAttempts > kMaxPasswordAttempts) PasswordAttempts = kMaxPasswordAttempts;
  // The kept password and the garble state start empty, so nothing from an earlier run is reused.
  kept_password_.clear();
  Password.clear();
  garbling_ = false;
  garble_failed_ = false;
  bool continues = false;
  SelectFromVolume(in, detect_.archive_start, continues);
  // Multi-volume sets: only the first volume is read; an entry continued in
  // the next volume is extracted as far as this one holds it.
  for (const TSelectionRecord& record : Selection()) {
    if (IsCancelled()) break;
    ExtractOne(in, record);
  }
}

void TUnArj::SelectFromVolume(TFileStream32& in, std::int64_t start, bool& continues) {
  std::int64_t pos = start;
  // The first header on the volume is the archive's main header, not an entry.
  bool main = true;
  for (int n = 0; n < kMaxEntries && !IsCancelled(); ++n) {
    ArjHeader h;
    if (ParseArjHeader(ArchiveReaderAt(in, pos), h) != ArjHeaderResult::Ok) break;
    // Entry data follows its header directly, and the next header comes packed_size bytes after
    // that.
    const std::int64_t data = pos + static_cast<std::int64_t>(h.header_size);
    if (main) {
      // The main header: the archive's own name and the volume flag.
      main = false;
      continues = (h.flags & kArjVolume) != 0;
      pos = data;
      continue;
    }
    const std::string name = PlatformName(h.name);
    if (MatchesFileSpec(name)) {
      if (h.min_version > kMaxVersionNeeded) {
        ReportError(name, "", msgVersionError);
      } else if (h.method > 4 || (h.method == 4 && h.version == 1)) {
        // Methods above 4, and method 4 with version 1, are reported and left unselected.
        ReportError(name, "", msgUnsupportedMethod);
      } else {
        TSelectionRecord record;
        record.flags = h.access_mode;
        // Only the header offset is kept; ExtractOne parses the header again from it.
        record.header_offset = pos;
        SelectEntry(std::move(record), h.packed_size, h.unpacked_size, ArjDosStamp(h));
      }
    }
    pos = data + static_cast<std::int64_t>(h.packed_size);
  }
}

bool TUnArj::ObtainPassword(const std::string& name) {
  // A password that was once given is reused without asking, until ExtractOne clears it after a
  // CRC failure.
  if (!kept_password_.empty()) return true;
  if (!OnGetPassword) {
    ReportError(name, "OnGetPassword", msgEventNotAssigned);
    return false;
  }
  std::string answer;
  bool try_again = true;
  OnGetPassword(*this, name, answer, try_again);
  // An empty answer counts as a refusal, just like try_again set false.
  if (!try_again || answer.empty()) return false;
  kept_password_ = answer;
  return true;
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
  info.is_directory = h.file_type == kArjDirectory || h.file_type == kArjVolumeLabel;
  info.crc_width = 32;
  const bool garbled = (h.flags & kArjGarbled) != 0;
  info.encrypted = garbled;
  const std::int64_t data = record.header_offset + static_cast<std::int64_t>(h.header_size);
  // The loop runs at least once, even when PasswordAttempts is zero or negative.
  const int attempts = PasswordAttempts > 0 ? PasswordAttempts : 1;

  for (int attempt = 0; attempt < attempts; ++attempt) {
    garbling_ = false;
    if (garbled) {
      // Once a password has been refused or its attempts are used up, every later garbled entry is
      // skipped without asking.
      if (garble_failed_) {
        SkipProgress(info.packed_size);
        return;
      }
      if (!ObtainPassword(info.stored_name)) {
        garble_failed_ = true;
        SkipProgress(info.packed_size);
        return;
      }
      key_ = kept_password_;
      // Each password byte gets the header's modifier added modulo 256; with a modifier of 3, the
      // password "ab" gives the key bytes 0x64 0x65.
      for (char& c : key_) c = static_cast<char>(static_cast<std::uint8_t>(c) + h.password_modifier);
      key_pos_ = 0;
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
    // This check comes after BeginEntry has counted the entry, so the count is taken back first.
    if (h.file_type != kArjBinary && h.file_type != kArjText) {
      UnacceptEntry();
      RaiseError(info.stored_name, msgUnknownFileType);
    }
    if (!OpenOutput()) return;
    // Decryption is on only while the entry's data is read, and it is switched off again on every
    // way out of the decode, including a rethrown write error.
    garbling_ = garbled;
    bool decoded = false;
    try {
      decoded = DecodeData(in, h, data);
    } catch (const EArcError& e) {
      // A failed write ends the run; anything else ends only this attempt.
      if (e.Id() == msgWriteError || e.Id() == msgDiskFull) {
        garbling_ = false;
        throw;
      }
    }
    garbling_ = false;
    FinishOutput();
    (void)decoded;
    // The verdict rests on the CRC alone, whether or not decoding reached its end.
    const bool pass = CheckCrc(32, h.crc);
    // Only a garbled entry that fails is retried: the next pass calls BeginEntry again, so the
    // count is taken back and the kept password cleared to make the next attempt ask.
    if (pass || !garbled) return;
    UnacceptEntry();
    kept_password_.clear();
  }
  // After the last failed attempt, later garbled entries are not tried.
  if (garbled) garble_failed_ = true;
}

bool TUnArj::DecodeData(TFileStream32& in, const ArjHeader& h, std::int64_t data) {
  if (!in.Seek(data)) {
    ReportError(EntryName(), "", msgUnexpectedEof);
    return false;
  }
  DecodeStatus status = DecodeStatus::Ok;
  switch (h.method) {
    case 0:
      // Stored data copies the smaller of the two sizes, so the copy never reads beyond the packed
      // bytes.
      return CopyStored(in, h.packed_size < h.unpacked_size ? h.packed_size : h.unpacked_size);
    case 1:
    case 2:
    case 3: {
      // Source and sink are bounded by the packed and unpacked sizes, and reads go through
      // ReadArchive, so decryption and packed progress apply to decoders too.
      EntrySource source(*this, in, h.packed_size);
      EntrySink sink(*this, h.unpacked_size);
      status = DecodeStaticHuffman(source, sink, h.unpacked_size, kArjParams);
      break;
    }
    case 4: {
      EntrySource source(*this, in, h.packed_size);
      EntrySink sink(*this, h.unpacked_size);
      status = DecodeArjMethod4(source, sink, h.unpacked_size);
      break;
    }
    default:
      RaiseError(EntryName(), msgUnknownFileType);
  }
  if (status == DecodeStatus::DataError) ReportError(EntryName(), "", msgBadHuffmanCode);
  if (status == DecodeStatus::UnexpectedEnd || status == DecodeStatus::ReadError)
    ReportError(EntryName(), "", msgUnexpectedEof);
  return status == DecodeStatus::Ok;
}

}  // namespace archive
