#include "archive/uue/un_uue.h"

#include <string>
#include <vector>

#include "archive/decoders/uudecode.h"
#include "archive/messages.h"

namespace archive {

namespace {

constexpr std::size_t kMaxLine = 80;

// Lines of at most 80 characters, CR dropped, LF ending a line.
class LineReader {
 public:
  explicit LineReader(TFileStream32& in) : in_(in), buffer_(32768) {}
  bool Next(std::string& line) {
    line.clear();
    bool any = false;
    for (;;) {
      if (pos_ == len_) {
        len_ = in_.Read(buffer_.data(), buffer_.size());
        pos_ = 0;
        if (len_ == 0) return any;
      }
      const char c = static_cast<char>(buffer_[pos_++]);
      any = true;
      if (c == '\n') return true;
      if (c != '\r' && line.size() < kMaxLine) line.push_back(c);
    }
  }

 private:
  TFileStream32& in_;
  std::vector<std::uint8_t> buffer_;
  std::size_t pos_ = 0, len_ = 0;
};

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The line is as long as its count character says (one group per three
// bytes; encoders may add a check character or two).
bool LineFits(const UuAlphabet& alphabet, const std::string& line) {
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
  std::string line, name, table;
  bool have_table = false, found_begin = false;
  for (int n = 0; n < MaxHeaderLines && lines.Next(line); ++n) {
    if (StartsWith(line, "begin ")) {
      // "begin", its space, the mode and its space; the name up to a space.
      std::size_t p = line.find(' ', 6);
      name = p == std::string::npos ? std::string() : line.substr(p + 1);
      name = name.substr(0, name.find(' '));
      found_begin = true;
      break;
    }
    if (StartsWith(line, "table")) {
      std::string a, b;
      lines.Next(a);
      lines.Next(b);
      table = a.substr(0, 32) + b.substr(0, 32);
      have_table = true;
    } else if (StartsWith(line, "charmap")) {
      table = line.substr(7);
      have_table = true;
    }
  }
  std::string first;
  const bool have_first = found_begin && lines.Next(first);
  UuAlphabet alphabet = XxencodeAlphabet();
  if (have_first) {
    const char c = first.empty() ? '\0' : first[0];
    if (have_table) {
      alphabet = AlphabetFrom(table, c);
    } else if (c == 'M') {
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
  info.crc_width = 32;
  if (BeginEntry(info) != EntryStart::kWrite) return;
  if (!OpenOutput()) return;
  std::vector<std::uint8_t> bytes;
  bool ended = false;
  if (have_first) {
    std::string current = first;
    do {
      if (StartsWith(current, "end")) {
        ended = true;
        break;
      }
      if (DecodeUuLine(alphabet, current, bytes) && bytes.size() >= 32768) {
        WriteOutput(bytes.data(), bytes.size());
        bytes.clear();
      }
    } while (!IsCancelled() && lines.Next(current));
  }
  WriteOutput(bytes.data(), bytes.size());
  if (!ended && found_begin) {
    // Further parts are asked for through OnNextVolume, which no caller sets.
    ReportError(ArchiveFile(), "OnNextVolume", msgEventNotAssigned);
    ReportError(EntryName(), "", msgEolNotFound);
  }
  FinishOutput();
  CheckCrc(32, ~Crc32Register());
}

}  // namespace archive
