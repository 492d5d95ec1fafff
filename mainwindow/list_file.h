// List files (".lst"): the result list written as Windows-1251 text lines
// between "START:" and "END.", and read back.
#pragma once

#include <string>
#include <vector>

#include "mainwindow/result_list.h"

namespace mainwindow {

// The whole file: the query, an empty line, "START:", one item line per row
// (short or detailed form), "END.", an empty line and the saving date-time;
// every line ends with CR LF.
std::string BuildListFile(const std::string& query, const std::vector<ResultRow>& rows,
                          bool detailed, const std::string& saved_at);

// The short form: folder and caption, an archive row cut before " <" (the
// archive alone). The detailed form: folder and whole caption, TAB, size,
// TAB, date, TAB, note.
std::string ItemLine(const ResultRow& row, bool detailed);

// The text split into lines at CR LF, CR or LF.
std::vector<std::string> SplitLines(const std::string& text);

struct LoadedList {
  std::string query;  // line 1 when "START:" stands on line 3 or later, else empty
  std::vector<ResultRow> rows;  // Icon -1: the caller asks the shell
};

// Reads the item lines between the first "START:" and the first "END.";
// false (nothing to load) unless both markers were met in that order.
bool ParseListFile(const std::string& text, LoadedList& out);

// The row an item line gives: an archive suffix " <...>" is kept on the
// caption; up to three TABs split off size, date and note (missing fields
// are empty).
ResultRow RowFromItemLine(std::string line);

}  // namespace mainwindow
