/*
 * Writes the result list as a list file and reads one back. BuildListFile turns each row into an
 * ItemParts and picks Windows-1251 or UTF-8 for the whole file, depending on whether the query and
 * every path fit Windows-1251. Reading goes through ListFileParser: Feed may be called any number
 * of times with pieces, and EndLine notes the markers and keeps the item lines between them.
 * Finish must come last; it turns the kept lines into rows with RowFromItemLine and drops repeated
 * paths. ParseListFile and ReadListFile differ only in where the bytes come from.
 */
#include "mainwindow/list_file.h"

#include <unordered_set>

#include "engine/member_path.h"
#include "os/file.h"
#include "os/path.h"
#include "text/cp1251_utf8.h"
#include "text/path_text.h"

namespace mainwindow {

namespace {

const char kStart[] = "START:";
const char kEnd[] = "END.";
const char kCrLf[] = "\r\n";

// An item line's path (path form) and its fields (Windows-1251 text, each
// after a TAB; none in the short form).
struct ItemParts {
  std::string path, fields;
};

// The short form keeps the caption only as far as ArchiveOfMemberPath gives and has no fields. The
// detailed form keeps the whole caption and puts a TAB before each of size, date and note.
ItemParts PartsOf(const ResultRow& row, bool detailed) {
  if (!detailed) return {row.FolderText + std::string(engine::ArchiveOfMemberPath(row.Caption)), {}};
  return {row.FolderText + row.Caption, '\t' + row.SizeText + '\t' + row.DateText + '\t' + row.NoteText};
}

// A path as the UTF-8 of a file that holds names Windows-1251 lacks.
std::string PathAsUtf8(const std::string& path) {
  // A path that fits is turned into Windows-1251 text and then into UTF-8; any other path is
  // returned as it stands.
  if (text::PathFitsText(path)) return text::Cp1251ToUtf8(text::PathToText(path));
  return path;  // only a UTF-8 path can hold such letters
}

// The reverse of PathAsUtf8: text that fits Windows-1251 becomes a path through it, and other text
// is used as it stands.
std::string PathOfUtf8(const std::string& utf8) {
  if (text::IsCp1251Utf8(utf8)) return text::PathFromText(text::Utf8ToCp1251(utf8));
  return utf8;
}

}  // namespace

std::string ItemLine(const ResultRow& row, bool detailed) {
  const ItemParts parts = PartsOf(row, detailed);
  return text::PathToText(parts.path) + parts.fields;
}

// A single path that does not fit switches the whole file to UTF-8, so all its lines share one
// encoding.
std::string BuildListFile(const std::string& query, const std::vector<ResultRow>& rows,
                          bool detailed, const std::string& saved_at) {
  std::vector<ItemParts> items;
  items.reserve(rows.size());
  bool fits = true;
  for (const ResultRow& row : rows) {
    items.push_back(PartsOf(row, detailed));
    fits = fits && text::PathFitsText(items.back().path);
  }
  fits = fits && text::IsCp1251Utf8(query);
  // Windows-1251 while every name fits; else UTF-8 behind a byte order mark.
  auto text_line = [fits](const std::string& cp1251) { return fits ? cp1251 : text::Cp1251ToUtf8(cp1251); };
  std::string out;
  if (!fits) out += text::kUtf8Mark;
  // The query arrives as UTF-8, so it is converted only for a Windows-1251 file.
  out += (fits ? text::Utf8ToCp1251(query) : query) + kCrLf;
  out += kCrLf;
  out += std::string(kStart) + kCrLf;
  for (const ItemParts& item : items)
    out += (fits ? text::PathToText(item.path) : PathAsUtf8(item.path)) + text_line(item.fields) + kCrLf;
  out += std::string(kEnd) + kCrLf;
  out += kCrLf;
  out += text_line(saved_at) + kCrLf;
  return out;
}

// CR LF counts as one break, and a final break adds no empty line: "a\r\nb\r\n" gives {"a", "b"},
// while "a\n\nb" gives {"a", "", "b"}.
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

ResultRow RowFromItemLine(std::string line) { return RowFromItemLine(std::move(line), false); }

// The member suffix is cut out before TABs are looked for, and it is added back to the caption.
// Only two more TABs split fields, so the note takes the rest: "p\t1\td\tn\tx" gives size "1",
// date "d" and note "n\tx".
ResultRow RowFromItemLine(std::string line, bool utf8) {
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
  // The path part becomes a path; the fields stay Windows-1251 text.
  auto path = [utf8](const std::string& s) { return utf8 ? PathOfUtf8(s) : text::PathFromText(s); };
  auto field = [utf8](const std::string& s) { return utf8 ? text::Utf8ToCp1251(s) : s; };
  // The path is converted before its name and folder are split off, and IconPath keeps the full
  // path without the suffix.
  line = path(line);
  row.Caption = os::NameOf(line) + path(suffix);
  row.FolderText = os::FolderOf(line);
  row.SizeText = field(fields[0]);
  row.DateText = field(fields[1]);
  row.NoteText = field(fields[2]);
  row.IconPath = line;
  return row;
}

void ListFileParser::Feed(const char* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    const char c = data[i];
    // An LF right after a CR ends nothing, even when the CR came at the end of the previous piece,
    // so CR LF ends one line.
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
      // A line past the limit is dropped and its memory released. Later pieces of it are not
      // stored, since overlong_ stays set until EndLine.
      if (line_.size() + (end - i) > kListLineMax) {
        overlong_ = true;
        std::string().swap(line_);
      } else {
        line_.append(data + i, end - i);
      }
    }
    // The loop's ++i then lands on the line end, or ends the piece.
    i = end - 1;
  }
}

void ListFileParser::EndLine() {
  const bool skipped = overlong_;
  std::string line = std::move(line_);
  line_.clear();
  in_line_ = overlong_ = false;
  // Skipped lines still count, so start_index_ is a true line number.
  const std::size_t index = index_++;
  if (skipped) return;
  // A byte order mark counts only at the very start of the file.
  if (index == 0 && line.rfind(text::kUtf8Mark, 0) == 0) {
    utf8_ = true;
    line.erase(0, text::kUtf8Mark.size());
  }
  if (index == 0) first_line_ = line;
  // The test order keeps both markers out of items_: "END." sets ended_ before the push test, and
  // "START:" sets started_ after it. A second "START:" is kept as an item.
  if (line == kEnd) ended_ = true;
  if (started_ && !ended_) items_.push_back(line);
  if (line == kStart && !started_) {
    started_ = true;
    start_index_ = index;
  }
}

bool ListFileParser::Finish(LoadedList& out) {
  // A last line with no line break after it is ended here.
  if (in_line_) EndLine();
  if (!started_ || !ended_) return false;
  // The query is taken only when "START:" is on the third line or later, as line one.
  out.query = start_index_ >= 2 ? (utf8_ ? first_line_ : text::Cp1251ToUtf8(first_line_)) : std::string();
  out.rows.clear();
  out.rows.reserve(items_.size());
  // A path listed twice (a file written twice, or members of one archive in
  // the short form) is loaded once: rows stand for files.
  std::unordered_set<std::string> paths;
  for (std::string& line : items_) {
    ResultRow row = RowFromItemLine(std::move(line), utf8_);
    // The first row with a given RowPath is kept, and later ones are dropped.
    if (paths.insert(RowPath(row)).second) out.rows.push_back(std::move(row));
  }
  items_.clear();
  return true;
}

std::string ListDialogFolder(const std::string& remembered, const std::string& documents,
                             bool (*exists)(const std::string& folder)) {
  // exists is called only when something is remembered.
  return !remembered.empty() && exists(remembered) ? remembered : documents;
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
  // The file is read in 64 KiB pieces. A failed read gives false even after some pieces were fed.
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
