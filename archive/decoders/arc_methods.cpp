/*
 * ARC-style decoders. Rle90Sink expands 0x90 run markers in data written to it and passes the
 * result on. Unsqueeze decodes with a Huffman tree stored at the start of the stream, and Uncrunch
 * decodes 12-bit LZW codes through a hashed string table. Both decoders write through BlockWriter
 * and flush it before returning, so a refused write becomes WriteError. Rle90Sink keeps its marker
 * and last-byte state across Write calls, and its bytes stay in block_ until it fills or Flush is
 * called.
 */
#include "archive/decoders/arc_methods.h"

#include "archive/decoders/buffered_bytes.h"

namespace archive {

namespace {

// Output collected in blocks.
class BlockWriter {
 public:
  explicit BlockWriter(ByteSink& out) : out_(out) { block_.reserve(kBlock); }
  bool Put(std::uint8_t b) {
    block_.push_back(b);
    // Flushes when the block reaches 32 KB; false means the sink refused the bytes.
    return block_.size() < kBlock || Flush();
  }
  bool Flush() {
    if (block_.empty()) return true;
    const bool ok = out_.Write(block_.data(), block_.size());
    block_.clear();
    return ok;
  }

 private:
  static constexpr std::size_t kBlock = 32768;
  ByteSink& out_;
  std::vector<std::uint8_t> block_;
};

constexpr std::uint8_t kRunMarker = 0x90;

}  // namespace

bool Rle90Sink::Write(const std::uint8_t* data, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t b = data[i];
    if (after_marker_) {
      after_marker_ = false;
      if (b == 0) {
        // A literal 0x90: the byte a following run repeats stays the one
        // before it.
        block_.push_back(kRunMarker);
      } else {
        // A count byte n repeats the last byte n-1 more times, since the byte itself was already
        // written: 'A' 0x90 0x04 gives AAAA, and a count of 1 adds nothing.
        for (int k = 1; k < b; ++k) block_.push_back(last_);
      }
    } else if (b == kRunMarker) {
      // The marker writes nothing until its following byte arrives, which may come in the next
      // Write call.
      after_marker_ = true;
    } else {
      block_.push_back(b);
      last_ = b;
    }
    if (block_.size() >= kBlock && !Flush()) return false;
  }
  return true;
}

bool Rle90Sink::Flush() {
  if (block_.empty()) return true;
  const bool ok = out_.Write(block_.data(), block_.size());
  block_.clear();
  return ok;
}

DecodeStatus Unsqueeze(ByteSource& in, ByteSink& out) {
  BufferedBytes bytes(in);
  auto read16 = [&](int& v) {
    const int lo = bytes.Next(), hi = bytes.Next();
    if (lo < 0 || hi < 0) return false;
    // Values are signed 16-bit: non-negative ones index a node, and a negative one v names leaf
    // symbol -(v+1).
    v = static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
    return true;
  };
  int count;
  if (!read16(count)) return bytes.ReadFailed() ? DecodeStatus::ReadError : DecodeStatus::UnexpectedEnd;
  // At most 256 nodes; the table below has 257 rows.
  if (count < 0 || count > 256) return DecodeStatus::DataError;
  int children[257][2];
  // With count 0, node 0 keeps these children, -257, which is symbol 256, the end marker, so the
  // first bit ends the data.
  children[0][0] = children[0][1] = -257;
  for (int n = 0; n < count; ++n)
    if (!read16(children[n][0]) || !read16(children[n][1]))
      return bytes.ReadFailed() ? DecodeStatus::ReadError : DecodeStatus::UnexpectedEnd;
  // The number of valid node indices; with count 0, node 0 still counts.
  const int nodes = count > 0 ? count : 1;
  BlockWriter output(out);
  int node = 0;
  for (;;) {
    const int b = bytes.Next();
    if (b < 0) break;
    // Bits are taken from the least significant end of each byte.
    for (int bit = 0; bit < 8; ++bit) {
      node = children[node][(b >> bit) & 1];
      if (node >= 0) {
        // A child index beyond the stored nodes is damaged data; output decoded so far is still
        // flushed.
        if (node >= nodes) return output.Flush() ? DecodeStatus::DataError : DecodeStatus::WriteError;
        continue;
      }
      const int symbol = -(node + 1);
      // Symbol 256 ends decoding even in the middle of a byte; input that runs out without it also
      // ends with Ok, unless a read failed.
      if (symbol == 256) return output.Flush() ? DecodeStatus::Ok : DecodeStatus::WriteError;
      if (symbol > 256) return output.Flush() ? DecodeStatus::DataError : DecodeStatus::WriteError;
      if (!output.Put(static_cast<std::uint8_t>(symbol))) return DecodeStatus::WriteError;
      node = 0;
    }
  }
  if (!output.Flush()) return DecodeStatus::WriteError;
  return bytes.ReadFailed() ? DecodeStatus::ReadError : DecodeStatus::Ok;
}

namespace {

constexpr int kSlots = 4096;
constexpr std::uint16_t kNoPredecessor = 0xFFFF;

struct CrunchTable {
  struct Slot {
    bool used = false;
    std::uint16_t next = 0;
    std::uint16_t predecessor = kNoPredecessor;
    std::uint8_t value = 0;
  };
  explicit CrunchTable(bool new_hash) : new_hash_(new_hash), slots(kSlots) {}

  std::uint32_t Hash(std::uint32_t p, std::uint32_t c) const {
    // Both hashes reduce predecessor plus byte, wrapped to 16 bits, to a 12-bit slot; the initial
    // single-byte entries pass kNoPredecessor, so 0xFFFF plus byte 1 wraps to 0.
    if (new_hash_) return (((p + c) & 0xFFFF) * 15073u) & 0xFFF;
    std::uint32_t key = ((p + c) | 0x0800) & 0xFFFF;
    return ((key * key) >> 6) & 0xFFF;
  }
  void Add(std::uint16_t p, std::uint8_t c) {
    std::uint32_t at = Hash(p, c);
    if (slots[at].used) {
      // On a collision, follow the chain to its end, probe forward from 101 slots past it for a
      // free slot and link it in; the guards bound both scans at the table size.
      for (int guard = 0; slots[at].next != 0 && guard < kSlots; ++guard) at = slots[at].next;
      std::uint32_t free = (at + 101) & 0xFFF;
      for (int guard = 0; slots[free].used && guard < kSlots; ++guard) free = (free + 1) & 0xFFF;
      // When no slot is free, the string is dropped without an error.
      if (slots[free].used) return;  // full
      slots[at].next = static_cast<std::uint16_t>(free);
      at = free;
    }
    slots[at].used = true;
    slots[at].predecessor = p;
    slots[at].value = c;
  }

  bool new_hash_;
  std::vector<Slot> slots;
};

}  // namespace

DecodeStatus Uncrunch(ByteSource& in, ByteSink& out, bool new_hash) {
  CrunchTable table(new_hash);
  // The single-byte strings take 256 slots, leaving 3840 for strings added while decoding.
  for (int c = 0; c < 256; ++c) table.Add(kNoPredecessor, static_cast<std::uint8_t>(c));
  int strings_left = kSlots - 256;
  BufferedBytes bytes(in);
  BlockWriter output(out);
  int pending = -1;  // the low half of a middle byte, for the second code of a pair
  // Codes are 12 bits, two per three bytes: bytes 0x12 0x34 0x56 give 0x123, then 0x456 from the
  // held low nibble 4 and the next byte.
  auto next_code = [&](int& code) {
    if (pending >= 0) {
      const int b = bytes.Next();
      if (b < 0) return false;
      code = (pending << 8) | b;
      pending = -1;
      return true;
    }
    const int b0 = bytes.Next(), b1 = b0 < 0 ? -1 : bytes.Next();
    if (b1 < 0) return false;
    code = (b0 << 4) | (b1 >> 4);
    pending = b1 & 0x0F;
    return true;
  };
  auto finish = [&](DecodeStatus status) {
    if (!output.Flush()) return DecodeStatus::WriteError;
    if (bytes.ReadFailed()) return DecodeStatus::ReadError;
    return status;
  };
  int code;
  // Empty input, or a single byte, ends with Ok and no output.
  if (!next_code(code)) return finish(DecodeStatus::Ok);
  if (!table.slots[code].used) return finish(DecodeStatus::DataError);
  int previous = code;
  std::uint8_t last = table.slots[code].value;
  if (!output.Put(last)) return DecodeStatus::WriteError;
  std::vector<std::uint8_t> stack;
  stack.reserve(kSlots);
  while (next_code(code)) {
    const int this_code = code;
    stack.clear();
    // A code not yet in the table decodes as the previous string followed by its first character,
    // which is held in last.
    if (!table.slots[code].used) {
      stack.push_back(last);
      code = previous;
    }
    while (table.slots[code].predecessor != kNoPredecessor) {
      // Bounding the chain length ends a chain that loops with StackOverflow rather than running
      // on.
      if (stack.size() >= kSlots - 1) return finish(DecodeStatus::StackOverflow);
      stack.push_back(table.slots[code].value);
      code = table.slots[code].predecessor;
      // A predecessor outside the table, or one that is unused, is damaged data.
      if (code >= kSlots || !table.slots[code].used) return finish(DecodeStatus::DataError);
    }
    last = table.slots[code].value;
    stack.push_back(last);
    // Characters were collected from the string's end backwards, so popping them writes the string
    // in order.
    while (!stack.empty()) {
      if (!output.Put(stack.back())) return DecodeStatus::WriteError;
      stack.pop_back();
    }
    // After 3840 additions the table stops growing, and later codes only look up existing strings.
    if (strings_left > 0) {
      table.Add(static_cast<std::uint16_t>(previous), last);
      --strings_left;
    }
    // The code as read, not the previous code substituted for an unknown one.
    previous = this_code;
  }
  return finish(DecodeStatus::Ok);
}

}  // namespace archive
