/*
 * Decodes ZOO's LZW stream. Codes are read least significant bit first at a width that starts at 9
 * and grows to 13. Each code after the first names a table string, which is emitted, and the table
 * gains a slot made of the previous code plus the first byte of this string. Strings are rebuilt
 * backwards through prefix links onto `stack_` and written in reverse. Output is buffered in a
 * 4092-byte array that the end code, Ended and Fail flush; a stream that stops before its end code
 * gives UnexpectedEnd, or ReadError when the read failed.
 */
#include "archive/decoders/zoo_lzw.h"

#include <vector>

#include "archive/decoders/lsb_bit_reader.h"

namespace archive {

namespace {

constexpr std::uint32_t kClear = 256;
constexpr std::uint32_t kEnd = 257;
// Codes 256 and 257 are reserved, so new strings start at slot 258.
constexpr std::uint32_t kFirstFree = 258;
constexpr int kMinBits = 9;
constexpr int kMaxBits = 13;
constexpr std::uint32_t kTableSize = 1u << kMaxBits;

struct Slot {
  std::uint16_t prefix = 0;
  std::uint8_t suffix = 0;
};

class ZooLzw {
 public:
  // The stack holds at most one byte per chain link plus the extra byte of an undefined code,
  // which this reserve covers.
  ZooLzw(ByteSource& in, ByteSink& out) : bits_(in), out_(out), table_(kTableSize) {
    stack_.reserve(kTableSize + 1);
    Reset();
  }

  DecodeStatus Run() {
    for (;;) {
      std::uint32_t code = 0;
      if (!NextCode(code)) return Ended();
      if (code == kEnd) return Flush() ? DecodeStatus::Ok : DecodeStatus::WriteError;
      // A clear resets the width and free slot. The code after it must be a plain character, which
      // becomes `previous_` without adding a slot.
      if (code == kClear) {
        Reset();
        if (!NextCode(code)) return Ended();
        if (code == kEnd) return Flush() ? DecodeStatus::Ok : DecodeStatus::WriteError;
        if (code > 255) return Fail(DecodeStatus::DataError);
        last_char_ = static_cast<std::uint8_t>(code);
        previous_ = code;
        have_previous_ = true;
        if (!Put(last_char_)) return DecodeStatus::WriteError;
        continue;
      }
      if (!have_previous_) {
        // A stream that does not start with a clear: its first code is a character.
        if (code > 255) return Fail(DecodeStatus::DataError);
        last_char_ = static_cast<std::uint8_t>(code);
        previous_ = code;
        have_previous_ = true;
        if (!Put(last_char_)) return DecodeStatus::WriteError;
        continue;
      }
      const std::uint32_t in_code = code;
      stack_.clear();
      // A code not yet defined stands for the previous string plus that string's first byte, so
      // that byte is pushed now and the previous code is unwound instead.
      if (code >= next_free_) {
        stack_.push_back(last_char_);
        code = previous_;
      }
      // Prefixes always point below their own slot, so this walk ends.
      while (code > 255) {
        stack_.push_back(table_[code].suffix);
        code = table_[code].prefix;
      }
      // The walk ends on the string's first byte, which becomes `last_char_` and the suffix of the
      // new slot.
      last_char_ = static_cast<std::uint8_t>(code);
      stack_.push_back(last_char_);
      for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
        if (!Put(*it)) return DecodeStatus::WriteError;
      // Once all 8192 slots are used, the table stops growing until the next clear.
      if (next_free_ < kTableSize) {
        table_[next_free_].suffix = last_char_;
        table_[next_free_].prefix = static_cast<std::uint16_t>(previous_);
        ++next_free_;
        // The width grows when `next_free_` reaches 2^width: filling slot 511 makes it 512, and
        // later codes are read with 10 bits, up to 13.
        if (next_free_ >= max_code_ && width_ < kMaxBits) {
          ++width_;
          max_code_ <<= 1;
        }
      }
      // This is normally the code just read. A code beyond the defined slots falls back to the
      // newest slot, so later prefixes point at a defined entry.
      previous_ = in_code < next_free_ ? in_code : next_free_ - 1;
    }
  }

 private:
  void Reset() {
    width_ = kMinBits;
    max_code_ = 1u << kMinBits;
    next_free_ = kFirstFree;
  }
  bool NextCode(std::uint32_t& code) {
    code = bits_.Get(width_);
    // A code counts only if the reader neither ran past the input nor failed to read.
    return !bits_.Overrun() && !bits_.ReadFailed();
  }
  DecodeStatus Ended() {
    const bool flushed = Flush();
    if (bits_.ReadFailed()) return DecodeStatus::ReadError;
    // A read failure is reported ahead of both the flush result and the early end.
    return flushed ? DecodeStatus::UnexpectedEnd : DecodeStatus::WriteError;
  }
  DecodeStatus Fail(DecodeStatus status) { return Flush() ? status : DecodeStatus::WriteError; }
  bool Put(std::uint8_t b) {
    buffer_[filled_++] = b;
    // A full buffer is written out at once; the result is false only if that write fails.
    return filled_ < sizeof buffer_ || Flush();
  }
  bool Flush() {
    // `filled_` is reset even when the write fails.
    const bool ok = filled_ == 0 || out_.Write(buffer_, filled_);
    filled_ = 0;
    return ok;
  }

  LsbBitReader bits_;
  ByteSink& out_;
  std::vector<Slot> table_;
  std::vector<std::uint8_t> stack_;
  int width_ = kMinBits;
  std::uint32_t max_code_ = 0;
  std::uint32_t next_free_ = 0;
  std::uint32_t previous_ = 0;
  std::uint8_t last_char_ = 0;
  bool have_previous_ = false;
  std::uint8_t buffer_[4092];
  std::size_t filled_ = 0;
};

}  // namespace

DecodeStatus DecodeZooLzw(ByteSource& in, ByteSink& out) { return ZooLzw(in, out).Run(); }

}  // namespace archive
