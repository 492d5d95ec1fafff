/*
 * Decodes one ARC entry's packed data by its method number and undoes password garbling.
 * DecodeArcMethod sends a ByteSource through the method's decoder, and most methods pass their
 * output through an Rle90Sink before it reaches the caller's sink. ArcPasswordFits pairs a
 * GarbledSource, which XORs bytes as they are read, with a Crc16Sink that only counts and
 * checksums. A candidate password is therefore tested by a full decode that writes nothing.
 */
#include "archive/arc/arc_decode.h"

#include "archive/arc/arc_header.h"
#include "archive/crc.h"
#include "archive/decoders/arc_methods.h"
#include "archive/decoders/compress_lzw.h"

namespace archive {

namespace {

// The entry's packed bytes straight from the archive, ungarbled.
class GarbledSource final : public ByteSource {
 public:
  GarbledSource(TFileStream32& in, std::int64_t packed, const std::string& password)
      : in_(in), left_(packed), password_(password) {}
  // Reads at most the packed bytes still left, so a decoder never runs on into the next header.
  // position_ carries the key offset from one read to the next: after 5 bytes with a 3-byte
  // password, the next byte uses password[2].
  std::int64_t Read(std::uint8_t* buffer, std::size_t count) override {
    const std::size_t want = static_cast<std::size_t>(left_ < static_cast<std::int64_t>(count) ? left_ : count);
    if (want == 0) return 0;
    const std::size_t got = in_.Read(buffer, want);
    UngarbleArc(password_, position_, buffer, got);
    position_ += got;
    left_ -= static_cast<std::int64_t>(got);
    return static_cast<std::int64_t>(got);
  }

 private:
  TFileStream32& in_;
  std::int64_t left_;
  const std::string& password_;
  std::uint64_t position_ = 0;
};

// Keeps the CRC-16 of what is written; refuses more than `limit` bytes.
class Crc16Sink final : public ByteSink {
 public:
  explicit Crc16Sink(std::uint64_t limit) : left_(limit) {}
  bool Write(const std::uint8_t* data, std::size_t count) override {
    // A write past the unpacked size fails the decode at once instead of checksumming extra
    // output.
    if (count > left_) return false;
    left_ -= count;
    crc = UpdateCrc16(crc, data, count);
    return true;
  }
  std::uint16_t crc = kCrc16Start;
  std::uint64_t Left() const { return left_; }

 private:
  std::uint64_t left_;
};

}  // namespace

DecodeStatus DecodeArcMethod(std::uint8_t method, ByteSource& in, ByteSink& out) {
  // Methods 3, 4, 6, 7 and 8 write through this run expander; methods 5 and 9 write straight to
  // `out`. The Flush below runs whichever case was taken.
  Rle90Sink runs(out);
  DecodeStatus status = DecodeStatus::Ok;
  switch (method) {
    case 3: {
      // Method 3 is only the run expansion, so the packed bytes are fed to it in chunks. A refused
      // write ends the loop.
      std::uint8_t buf[32767];
      for (std::int64_t n; (n = in.Read(buf, sizeof buf)) > 0;)
        if (!runs.Write(buf, static_cast<std::size_t>(n))) break;
      break;
    }
    case 4:
      status = Unsqueeze(in, runs);
      break;
    case 5:
      status = Uncrunch(in, out, false);
      break;
    case 6:
    case 7:
      status = Uncrunch(in, runs, method == 7);
      break;
    case 8: {
      std::uint8_t width = 0;
      // Method 8 data begins with a code-width byte that must be 12; the LZW stream follows it.
      if (in.Read(&width, 1) != 1 || width != 12) {
        status = DecodeStatus::BadParameter;
        break;
      }
      status = DecodeCompressLzw(in, runs, CompressHeader{12, true, false});
      break;
    }
    case 9:
      status = DecodeCompressLzw(in, out, CompressHeader{13, true, false});
      break;
    default:
      status = DecodeStatus::BadParameter;
      break;
  }
  // A failed flush replaces only an Ok status, so a decoder's own error is kept.
  if (!runs.Flush() && status == DecodeStatus::Ok) status = DecodeStatus::WriteError;
  return status;
}

void UngarbleArc(const std::string& password, std::uint64_t position, std::uint8_t* data, std::size_t size) {
  if (password.empty()) return;
  // Starting the key at position modulo its length lets each buffer continue where the previous
  // one stopped.
  std::size_t k = static_cast<std::size_t>(position % password.size());
  for (std::size_t i = 0; i < size; ++i) {
    data[i] ^= static_cast<std::uint8_t>(password[k]);
    if (++k == password.size()) k = 0;
  }
}

bool ArcPasswordFits(TFileStream32& in, std::int64_t data_offset, const ArcHeader& h, const std::string& password) {
  if (!in.Seek(data_offset)) return false;
  GarbledSource source(in, h.packed, password);
  Crc16Sink sink(h.unpacked);
  // Methods up to 2 are copies, so the ungarbled bytes are checksummed as they are read.
  if (h.method <= 2) {
    std::uint8_t buf[32768];
    for (std::int64_t n; (n = source.Read(buf, sizeof buf)) > 0;)
      if (!sink.Write(buf, static_cast<std::size_t>(n))) return false;
  } else if (DecodeArcMethod(h.method, source, sink) != DecodeStatus::Ok) {
    return false;
  }
  // Both the exact unpacked size and the CRC must match. A decode that stops short leaves Left()
  // above zero.
  return sink.Left() == 0 && CrcMatches(16, h.crc, sink.crc);
}

}  // namespace archive
