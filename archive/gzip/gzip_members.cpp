/*
 * Inflates a chain of GZIP members into one sink. InputWindow keeps unread input in one growing
 * buffer, and zlib is fed raw DEFLATE data from it in pieces of at most 64 KiB. Each member's
 * output is checksummed and counted before its 8-byte trailer is compared. After a trailer, a
 * following GZIP header is parsed with ParseGzipHeader and the same zlib stream is reset for the
 * next member.
 */
#include "archive/gzip/gzip_members.h"

#include <zlib.h>

#include <cstring>
#include <vector>

#include "archive/gzip/gzip_header.h"

namespace archive {
namespace {

constexpr std::size_t kChunk = 65536;

// Input kept in one buffer so a trailer or the next header can be examined
// whatever chunk boundary it falls on.
class InputWindow {
 public:
  explicit InputWindow(ByteSource& in) : in_(in) {}
  // At least `n` bytes available unless the input ends first; false on a read error.
  bool Ensure(std::size_t n) {
    // Consumed bytes are dropped before refilling, so the buffer holds only unread data; a refill
    // may move it, so Data() must be fetched again after each Ensure.
    if (Available() >= n) return true;
    if (pos_ > 0) {
      data_.erase(data_.begin(), data_.begin() + static_cast<std::ptrdiff_t>(pos_));
      pos_ = 0;
    }
    while (data_.size() < n && !at_end_) {
      std::size_t old = data_.size();
      data_.resize(old + kChunk);
      std::int64_t got = in_.Read(data_.data() + old, kChunk);
      data_.resize(old + static_cast<std::size_t>(got > 0 ? got : 0));
      // A zero or negative read ends reading for good, but only a negative one counts as failure,
      // so at end of input Ensure returns true with fewer than n bytes and callers must check
      // Available().
      if (got <= 0) {
        at_end_ = true;
        failed_ = got < 0;
      }
    }
    return !failed_;
  }
  std::size_t Available() const { return data_.size() - pos_; }
  std::uint8_t* Data() { return data_.data() + pos_; }
  void Consume(std::size_t n) { pos_ += n; }
  bool Failed() const { return failed_; }

 private:
  ByteSource& in_;
  std::vector<std::uint8_t> data_;
  std::size_t pos_ = 0;
  bool at_end_ = false;
  bool failed_ = false;
};

}  // namespace

GzipMembersResult InflateGzipMembers(ByteSource& in, ByteSink& out) {
  GzipMembersResult result;
  InputWindow input(in);
  std::vector<std::uint8_t> buffer(kChunk);
  z_stream z;
  std::memset(&z, 0, sizeof z);
  // -MAX_WBITS selects raw DEFLATE without a zlib or GZIP wrapper, since headers and trailers are
  // handled here.
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) {
    result.status = DecodeStatus::DataError;
    return result;
  }
  for (;;) {
    // One member's DEFLATE data.
    std::uint32_t crc = static_cast<std::uint32_t>(crc32(0L, Z_NULL, 0));
    std::uint32_t size = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
      if (!input.Ensure(1)) {
        result.status = DecodeStatus::ReadError;
        break;
      }
      if (input.Available() == 0) {
        result.status = DecodeStatus::UnexpectedEnd;
        break;
      }
      z.next_in = input.Data();
      z.avail_in = static_cast<uInt>(input.Available() < kChunk ? input.Available() : kChunk);
      // What was offered is remembered so the bytes zlib actually took can be dropped from the
      // window afterwards.
      uInt offered = z.avail_in;
      do {
        z.next_out = buffer.data();
        z.avail_out = static_cast<uInt>(buffer.size());
        rc = inflate(&z, Z_NO_FLUSH);
        std::size_t produced = buffer.size() - z.avail_out;
        if (produced > 0) {
          crc = static_cast<std::uint32_t>(crc32(crc, buffer.data(), static_cast<uInt>(produced)));
          size += static_cast<std::uint32_t>(produced);
          if (!out.Write(buffer.data(), produced)) {
            inflateEnd(&z);
            result.status = DecodeStatus::WriteError;
            return result;
          }
        }
      } while (rc == Z_OK && z.avail_out == 0);
      input.Consume(offered - z.avail_in);
      // Z_BUF_ERROR only means no progress was possible with this input; the outer loop fetches
      // more and retries.
      if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
        result.status = DecodeStatus::DataError;
        break;
      }
    }
    if (rc != Z_STREAM_END) break;
    // The trailer: CRC-32 and size modulo 2^32.
    if (!input.Ensure(8) || input.Available() < 8) {
      result.status = input.Failed() ? DecodeStatus::ReadError : DecodeStatus::UnexpectedEnd;
      result.crc_ok = false;
      break;
    }
    // A mismatch is recorded, but decoding goes on to any following member; size, being 32-bit,
    // wraps exactly as the stored modulo-2^32 size does.
    if (Get32(input.Data()) != crc || Get32(input.Data() + 4) != size) result.crc_ok = false;
    input.Consume(8);
    ++result.members;
    // Another member?
    input.Ensure(10);
    GzipHeader header;
    // Anything but another GZIP signature after a trailer, trailing bytes included, ends decoding
    // with the status still Ok.
    if (input.Available() < 2 ||
        ClassifyGzipSignature(input.Data(), input.Available()) != GzipSignature::Gzip)
      break;
    input.Ensure(kGzipMaxHeader);
    if (ParseGzipHeader(input.Data(), input.Available(), header) != GzipHeaderResult::Ok ||
        header.method != 8 || (header.flags & kGzEncrypted)) {
      result.status = DecodeStatus::DataError;
      break;
    }
    input.Consume(header.size);
    // Reset reuses the stream's state for the next member's raw DEFLATE data without another
    // inflateInit2.
    inflateReset(&z);
  }
  inflateEnd(&z);
  return result;
}

}  // namespace archive
