// List files (".lst"): the result list written as text lines between
// "START:" and "END.", and read back. The file is Windows-1251 while every
// name in it fits; one that must hold a name Windows-1251 lacks is UTF-8
// behind a byte order mark (EF BB BF), which the reader recognises.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "mainwindow/result_list.h"

namespace mainwindow {

// The whole file: the query, an empty line, "START:", one item line per row
// (short or detailed form), "END.", an empty line and the saving date-time;
// every line ends with CR LF. Rows hold paths (os/'s form), the query is
// UTF-8 (as typed), the fields and `saved_at` are Windows-1251 text.
std::string BuildListFile(const std::string& query, const std::vector<ResultRow>& rows,
                          bool detailed, const std::string& saved_at);

// The short form: folder and caption, an archive row cut before " <" (the
// archive alone). The detailed form: folder and whole caption, TAB, size,
// TAB, date, TAB, note. As the line of a Windows-1251 file.
std::string ItemLine(const ResultRow& row, bool detailed);

// The text split into lines at CR LF, CR or LF.
std::vector<std::string> SplitLines(const std::string& text);

struct LoadedList {
  std::string query;  // UTF-8: line 1 when "START:" stands on line 3 or later, else empty
  std::vector<ResultRow> rows;  // Icon -1: the caller asks the shell
};

// A list line is a path with a few fields: a line longer than this (the
// longest path Windows takes, with room for the fields) is skipped whole.
inline constexpr std::size_t kListLineMax = 32768 + 1024;

// Reads a list file piece by piece: lines are split as they come (at CR LF,
// CR or LF) and a line past kListLineMax is skipped without being kept, so a
// file of any size costs only its rows.
class ListFileParser {
 public:
  void Feed(const char* data, std::size_t size);
  // After the last piece: the rows between the first "START:" and the first
  // "END." (a row whose path came before is left out); false (nothing to
  // load) unless both markers were met.
  bool Finish(LoadedList& out);

 private:
  void EndLine();

  std::string line_;
  bool in_line_ = false;   // characters of a line not yet ended
  bool overlong_ = false;  // the current line is past kListLineMax
  bool after_cr_ = false;  // the last character was a CR (an LF after it ends nothing)
  std::size_t index_ = 0;  // lines ended so far
  std::string first_line_;
  bool started_ = false, ended_ = false;
  bool utf8_ = false;  // the file began with a byte order mark
  std::size_t start_index_ = 0;
  std::vector<std::string> items_;
};

// Reads the item lines between the first "START:" and the first "END.";
// false (nothing to load) unless both markers were met in that order.
bool ParseListFile(const std::string& text, LoadedList& out);
// The same for the file at `path`, read in pieces; false also when it cannot
// be read.
bool ReadListFile(const std::string& path, LoadedList& out);

// The folder the list files' open and save dialogs start in: the folder a
// list was last saved to or loaded from while it still exists, else the
// user's Documents (never the program's own folder: lists left there would
// be the uninstaller's to leave behind).
std::string ListDialogFolder(const std::string& remembered, const std::string& documents,
                             bool (*exists)(const std::string& folder));

// The row an item line gives: an archive suffix " <...>" is kept on the
// caption; up to three TABs split off size, date and note (missing fields
// are empty). The line is Windows-1251 text, or UTF-8 when `utf8`.
ResultRow RowFromItemLine(std::string line);
ResultRow RowFromItemLine(std::string line, bool utf8);

}  // namespace mainwindow
