/*
 * Inflates a raw DEFLATE stream through zlib, feeding 64 KB input blocks and writing each output
 * block as soon as it is produced; InflateState ties inflateInit2 and inflateEnd to one scope so
 * every return path releases the stream.
 */
#include "archive/decoders/inflate_raw.h"

#include <zlib.h>

#include <cstring>
#include <vector>

namespace archive {

namespace {

constexpr std::size_t kInBlock = 65536;
constexpr std::size_t kOutBlock = 65536;

class InflateState {
 public:
  InflateState() {
    // Zeroing leaves zalloc, zfree and opaque null, so zlib uses its own allocators; the negative
    // window bits select raw DEFLATE without a header.
    std::memset(&zs_, 0, sizeof zs_);
    ok_ = inflateInit2(&zs_, -MAX_WBITS) == Z_OK;
  }
  ~InflateState() {
    if (ok_) inflateEnd(&zs_);
  }
  bool ok() const { return ok_; }
  z_stream& zs() { return zs_; }

 private:
  z_stream zs_;
  bool ok_ = false;
};

}  // namespace

DecodeStatus InflateRaw(ByteSource& in, ByteSink& out) {
  InflateState state;
  if (!state.ok()) return DecodeStatus::DataError;
  z_stream& zs = state.zs();
  std::vector<std::uint8_t> ibuf(kInBlock), obuf(kOutBlock);
  bool input_ended = false;
  for (;;) {
    // Input is read only after zlib has consumed the previous block; a read of zero marks the end
    // and leaves avail_in at 0.
    if (zs.avail_in == 0 && !input_ended) {
      std::int64_t got = in.Read(ibuf.data(), ibuf.size());
      if (got < 0) return DecodeStatus::ReadError;
      if (got == 0) input_ended = true;
      zs.next_in = ibuf.data();
      zs.avail_in = static_cast<uInt>(got);
    }
    zs.next_out = obuf.data();
    zs.avail_out = static_cast<uInt>(obuf.size());
    int rc = inflate(&zs, Z_NO_FLUSH);
    std::size_t produced = obuf.size() - zs.avail_out;
    if (produced > 0 && !out.Write(obuf.data(), produced)) return DecodeStatus::WriteError;
    // Input bytes after the end of the stream are left unread.
    if (rc == Z_STREAM_END) return DecodeStatus::Ok;
    if (rc == Z_DATA_ERROR || rc == Z_NEED_DICT || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR)
      return DecodeStatus::DataError;
    if (rc == Z_BUF_ERROR && produced == 0 && zs.avail_in == 0 && input_ended)
      return DecodeStatus::UnexpectedEnd;
    // With the input gone, nothing buffered and no output, another inflate call cannot make
    // progress, so the stream is reported as cut short instead of looping.
    if (input_ended && zs.avail_in == 0 && produced == 0) return DecodeStatus::UnexpectedEnd;
  }
}

}  // namespace archive
