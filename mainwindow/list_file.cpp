#include "mainwindow/list_file.h"

#include "engine/member_path.h"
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

bool ParseListFile(const std::string& text, LoadedList& out) {
  std::vector<std::string> lines = SplitLines(text);
  bool started = false, ended = false;
  std::size_t start_index = 0;
  std::vector<std::string> items;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == kEnd) ended = true;
    if (started && !ended) items.push_back(lines[i]);
    if (lines[i] == kStart && !started) {
      started = true;
      start_index = i;
    }
  }
  if (!started || !ended) return false;
  out.query = start_index >= 2 ? lines[0] : std::string();
  out.rows.clear();
  out.rows.reserve(items.size());
  for (std::string& line : items) out.rows.push_back(RowFromItemLine(std::move(line)));
  return true;
}

}  // namespace mainwindow
