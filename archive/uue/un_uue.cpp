#include "archive/uue/un_uue.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "archive/decoders/uudecode.h"
#include "archive/messages.h"
#include "archive/uue/uue_header.h"

namespace archive {

namespace {

constexpr std::size_t kMaxLine = 80;
constexpr std::size_t kFlushBytes = 1 << 18;  // decoded bytes gathered per write

// Lines of at most 80 characters, CR dropped, LF ending a line. The input is
// read in large blocks; a line lying whole in the block is handed out as a
// view into it, valid until the next call.
class LineReader {
 public:
  explicit LineReader(TFileStream32& in) : in_(in), buffer_(1 << 18) {}
  bool Next(std::string_view& line) {
    line_.clear();
    bool any = false, spans = false;
    for (;;) {
      if (pos_ == len_) {
        len_ = in_.Read(buffer_.data(), buffer_.size());
        pos_ = 0;
        if (len_ == 0) {
          line = line_;
          return any;
        }
      }
      any = true;
      const char* start = reinterpret_cast<const char*>(buffer_.data()) + pos_;
      const std::size_t avail = len_ - pos_;
      const void* lf = std::memchr(start, '\n', avail);
      const std::size_t n = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - start) : avail;
      pos_ += lf ? n + 1 : n;
      std::string_view piece(start, n);
      if (lf && !spans && piece.find('\r') == std::string_view::npos) {
        line = piece.substr(0, kMaxLine);
        return true;
      }
      for (const char c : piece)
        if (c != '\r' && line_.size() < kMaxLine) line_.push_back(c);
      spans = true;
      if (lf) {
        line = line_;
        return true;
      }
    }
  }

 private:
  TFileStream32& in_;
  std::vector<std::uint8_t> buffer_;
  std::size_t pos_ = 0, len_ = 0;
  std::string line_;
};

bool StartsWith(std::string_view s, std::string_view prefix) {
  return !s.empty() && s[0] == prefix[0] && s.substr(0, prefix.size()) == prefix;
}

// The line is as long as its count character says (one group per three
// bytes; encoders may add a check character or two).
bool LineFits(const UuAlphabet& alphabet, std::string_view line) {
  if (line.empty()) return false;
  const int count = alphabet.value[static_cast<std::uint8_t>(line[0])];
  if (count <= 0) return false;
  const std::size_t need = 1 + 4 * ((static_cast<std::size_t>(count) + 2) / 3);
  return line.size() >= need && line.size() <= need + 2;
}

}  // namespace

TUUDecode::TUUDecode() = default;

void TUUDecode::ExtractEntries(TFileStream32& in) {
  LineReader lines(in);
  std::string_view line;
  std::string name, table;
  bool have_table = false, found_begin = false;
  for (int n = 0; n < MaxHeaderLines && lines.Next(line); ++n) {
    if (ParseUueBeginLine(line, name)) {
      found_begin = true;
      break;
    }
    if (StartsWith(line, "table")) {
      std::string_view half;
      lines.Next(half);
      table = std::string(half.substr(0, 32));
      lines.Next(half);
      table += half.substr(0, 32);
      have_table = true;
    } else if (StartsWith(line, "charmap")) {
      table = std::string(line.substr(7));
      have_table = true;
    }
  }
  if (!found_begin) {
    // No name to write to: the target cannot be created (25235), unless
    // overwrites are confirmed, where the nameless entry is not accepted.
    if (!ConfirmOverwrites) ReportError(ExtractDir(), "", msgOpenError);
    return;
  }
  std::string_view first_view;
  const bool have_first = found_begin && lines.Next(first_view);
  const std::string first(first_view);
  UuAlphabet alphabet = XxencodeAlphabet();
  if (have_first) {
    const char c = first.empty() ? '\0' : first[0];
    if (have_table) {
      alphabet = AlphabetFrom(table, c);
    } else if (c == 'M' || c == '`') {
      // "`" is uuencode's count of no bytes: the only line of an empty file.
      alphabet = UuencodeAlphabet();
    } else if (c != alphabet.full_line && LineFits(UuencodeAlphabet(), first)) {
      // A file shorter than one full line: its only line tells the coding.
      alphabet = UuencodeAlphabet();
    } else if (c != alphabet.full_line && !LineFits(alphabet, first) && !StartsWith(first, "end")) {
      ReportError(ArchiveFile(), ArchiveFile(), msgUnsupportedMethod);
      return;
    }
  }
  TEntryInfo info;
  info.stored_name = PlatformName(name);
  info.packed_size = info.unpacked_size = in.Size();
  info.crc_width = 0;  // the text carries no checksum
  if (BeginEntry(info) != EntryStart::kWrite) return;
  if (!OpenOutput()) return;
  // Decoded lines gather in one large block (each line writes at most
  // kMaxLineBytes) that goes out whenever it is nearly full.
  const UuLineDecoder decoder(alphabet);
  std::vector<std::uint8_t> bytes(kFlushBytes + UuLineDecoder::kMaxLineBytes);
  std::size_t used = 0;
  bool ended = false;
  if (have_first) {
    std::string_view current = first;
    do {
      if (StartsWith(current, "end")) {
        ended = true;
        break;
      }
      const int n = decoder.Decode(current, bytes.data() + used);
      if (n > 0) used += static_cast<std::size_t>(n);
      if (used >= kFlushBytes) {
        WriteOutput(bytes.data(), used);
        used = 0;
      }
    } while (!IsCancelled() && lines.Next(current));
  }
  WriteOutput(bytes.data(), used);
  if (!ended && found_begin) {
    // Further parts are asked for through OnNextVolume, which no caller sets.
    ReportError(ArchiveFile(), "OnNextVolume", msgEventNotAssigned);
    ReportError(EntryName(), "", msgEolNotFound);
  }
  FinishOutput();
  // Text without its "end" line has not passed: it does not replace a file.
  VerdictWithoutCrc(ended);
}

}  // namespace archive
