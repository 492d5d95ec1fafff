#include "mainwindow/list_file.h"

#include "engine/member_path.h"
#include "os/file.h"
#include "os/path.h"

namespace mainwindow {

namespace {

const char kStart[] = "START:";
const char kEnd[] = "END.";
const char kCrLf[] = "\r\n";

}  // namespace

std::string ItemLine(const ResultRow& row, bool detailed) {
  if (!detailed) {
    return row.FolderText + std::string(engine::ArchiveOfMemberPath(row.Caption));
  }
  return row.FolderText + row.Caption + '\t' + row.SizeText + '\t' + row.DateText + '\t' +
         row.NoteText;
}

std::string BuildListFile(const std::string& query, const std::vector<ResultRow>& rows,
                          bool detailed, const std::string& saved_at) {
  std::string out;
  out += query + kCrLf;
  out += kCrLf;
  out += std::string(kStart) + kCrLf;
  for (const ResultRow& row : rows) out += ItemLine(row, detailed) + kCrLf;
  out += std::string(kEnd) + kCrLf;
  out += kCrLf;
  out += saved_at + kCrLf;
  return out;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

ResultRow RowFromItemLine(std::string line) {
  ResultRow row;
  std::string suffix;
  if (const engine::MemberSuffix member = engine::FindMemberSuffix(line); member.length > 0) {
    suffix = line.substr(member.offset, member.length);
    line.erase(member.offset, member.length);
  }
  std::string fields[3];
  if (std::size_t tab = line.find('\t'); tab != std::string::npos) {
    std::string rest = line.substr(tab + 1);
    line.resize(tab);
    for (int k = 0; k < 3; ++k) {
      std::size_t next = k < 2 ? rest.find('\t') : std::string::npos;
      if (next == std::string::npos) {
        fields[k] = rest;
        break;
      }
      fields[k] = rest.substr(0, next);
      rest.erase(0, next + 1);
    }
  }
  row.Caption = os::NameOf(line) + suffix;
  row.FolderText = os::FolderOf(line);
  row.SizeText = fields[0];
  row.DateText = fields[1];
  row.NoteText = fields[2];
  row.IconPath = line;
  return row;
}

void ListFileParser::Feed(const char* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    const char c = data[i];
    if (c == '\n' && after_cr_) {
      after_cr_ = false;
      continue;
    }
    after_cr_ = c == '\r';
    if (c == '\r' || c == '\n') {
      EndLine();
      continue;
    }
    // The run of plain characters up to the next line end, at once.
    std::size_t end = i;
    while (end < size && data[end] != '\r' && data[end] != '\n') ++end;
    in_line_ = true;
    if (!overlong_) {
      if (line_.size() + (end - i) > kListLineMax) {
        overlong_ = true;
        std::string().swap(line_);
      } else {
        line_.append(data + i, end - i);
      }
    }
    i = end - 1;
  }
}

void ListFileParser::EndLine() {
  const bool skipped = overlong_;
  std::string line = std::move(line_);
  line_.clear();
  in_line_ = overlong_ = false;
  const std::size_t index = index_++;
  if (skipped) return;
  if (index == 0) first_line_ = line;
  if (line == kEnd) ended_ = true;
  if (started_ && !ended_) items_.push_back(line);
  if (line == kStart && !started_) {
    started_ = true;
    start_index_ = index;
  }
}

bool ListFileParser::Finish(LoadedList& out) {
  if (in_line_) EndLine();
  if (!started_ || !ended_) return false;
  out.query = start_index_ >= 2 ? first_line_ : std::string();
  out.rows.clear();
  out.rows.reserve(items_.size());
  for (std::string& line : items_) out.rows.push_back(RowFromItemLine(std::move(line)));
  items_.clear();
  return true;
}

bool ParseListFile(const std::string& text, LoadedList& out) {
  ListFileParser parser;
  parser.Feed(text.data(), text.size());
  return parser.Finish(out);
}

bool ReadListFile(const std::string& path, LoadedList& out) {
  os::InputFile file;
  if (!file.Open(path)) return false;
  ListFileParser parser;
  std::vector<char> piece(1 << 16);
  for (;;) {
    const std::int64_t got = file.Read(piece.data(), piece.size());
    if (got < 0) return false;
    if (got == 0) break;
    parser.Feed(piece.data(), static_cast<std::size_t>(got));
  }
  return parser.Finish(out);
}

}  // namespace mainwindow
