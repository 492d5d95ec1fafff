/*
 * Holds the rows of the search result list and sorts them by a clicked column. ColumnClick
 * computes a SortKey for each row once, sorts the row indices stably with CompareKeys, then
 * reorders the rows and returns the permutation. ListViewCompare applies the same comparison to a
 * single pair. The sort column, the direction and the last clicked column are kept in the list's
 * members between clicks.
 */
#include "mainwindow/result_list.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/member_path.h"
#include "os/locale_format.h"

namespace mainwindow {

std::string RowPath(const ResultRow& row) { return row.FolderText + row.Caption; }

bool IsArchiveRow(const ResultRow& row) { return engine::IsMemberPath(row.Caption); }

std::string ArchivePathOf(const ResultRow& row) {
  return std::string(engine::ArchiveOfMemberPath(RowPath(row)));
}

int CompareAsciiFolded(std::string_view a, std::string_view b) {
  // Lower-case ASCII letters are raised to upper case and other bytes compare by value; a string
  // that is a prefix of the other sorts first.
  auto fold = [](unsigned char c) -> int { return (c >= 'a' && c <= 'z') ? c - 32 : c; };
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    int ca = fold(static_cast<unsigned char>(a[i])), cb = fold(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool SizeHundredths(std::string_view text, std::int64_t& value) {
  // " KB" off the end, then the separator three places from the new end.
  if (text.size() < 7) return false;
  text.remove_suffix(3);
  std::string digits(text.substr(0, text.size() - 3));
  digits += text.substr(text.size() - 2);
  // At most 18 digits keeps the value within int64.
  if (digits.empty() || digits.size() > 18) return false;
  std::int64_t n = 0;
  for (char c : digits) {
    // Any other character, such as a thousands separator, makes the text unusable as a size.
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  value = n;
  return true;
}

int RowInPlaceOf(int removed, int count) {
  if (count <= 0) return -1;
  // The row that takes the removed one's place: the same index, or the new last row when the
  // removed row was the last; removing 4 from a list now holding 4 rows gives 3.
  return removed < 0 ? 0 : (removed < count ? removed : count - 1);
}

bool ResultList::Remove(int index) {
  if (index < 0 || index >= Count()) return false;
  rows_.erase(rows_.begin() + index);
  return true;
}

bool ResultList::RemoveFound(int index, std::int64_t& files_found) {
  if (!Remove(index)) return false;
  // Decremented only while it is above zero.
  if (files_found > 0) --files_found;
  return true;
}

namespace {

// The value a row sorts by, computed once per row before the sort.
struct SortKey {
  // False when the text does not parse, or when the column is neither size nor date.
  bool valid = false;
  std::int64_t size = 0;
  double date = 0;
};

SortKey KeyOf(const ResultRow& row, int column) {
  SortKey key;
  if (column == kColSize) key.valid = SizeHundredths(row.SizeText, key.size);
  if (column == kColDate) key.valid = os::ParseDateTime(row.DateText, key.date);
  return key;
}

const std::string& TextOf(const ResultRow& row, int column) {
  switch (column) {
    case kColFolder: return row.FolderText;
    case kColNote: return row.NoteText;
    default: return row.Caption;
  }
}

int CompareKeys(const ResultRow& r1, const SortKey& k1, const ResultRow& r2, const SortKey& k2,
                int column) {
  if (column == kColSize || column == kColDate) {
    // A row whose value does not parse sorts before any row whose value does; two such rows are
    // equal.
    if (k1.valid != k2.valid) return k1.valid ? 1 : -1;
    if (!k1.valid) return 0;
    if (column == kColSize) return k1.size < k2.size ? -1 : k1.size > k2.size ? 1 : 0;
    // Millionths of a day, so that even a fraction of a second counts.
    double diff = std::round((k1.date - k2.date) * 1e6);
    // A difference that rounds to zero is decided by the exact values.
    if (diff == 0) diff = k1.date < k2.date ? -1 : k1.date > k2.date ? 1 : 0;
    return diff < 0 ? -1 : diff > 0 ? 1 : 0;
  }
  return CompareAsciiFolded(TextOf(r1, column), TextOf(r2, column));
}

}  // namespace

int ResultList::ListViewCompare(const ResultRow& row1, const ResultRow& row2, int column,
                                int direction) {
  return CompareKeys(row1, KeyOf(row1, column), row2, KeyOf(row2, column), column) * direction;
}

std::vector<std::size_t> ResultList::ColumnClick(int column) {
  if (rows_.empty() || column < 0 || column >= kResultColumns) return {};
  sort_column_ = column;
  // tag_ holds the last clicked column plus one, so 0 means no column yet; clicking the same
  // column again reverses the order, and a new column starts ascending.
  sort_direction_ = tag_ == column + 1 ? -sort_direction_ : 1;
  tag_ = column + 1;
  std::vector<SortKey> keys(rows_.size());
  for (std::size_t i = 0; i < rows_.size(); ++i) keys[i] = KeyOf(rows_[i], column);
  std::vector<std::size_t> order(rows_.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  const int direction = sort_direction_;
  // Stable, so rows that are equal in this column keep their previous order.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return CompareKeys(rows_[a], keys[a], rows_[b], keys[b], column) * direction < 0;
  });
  std::vector<ResultRow> sorted;
  sorted.reserve(rows_.size());
  for (std::size_t i : order) sorted.push_back(std::move(rows_[i]));
  rows_ = std::move(sorted);
  // order[i] is the former index of the row that is now at i.
  return order;
}

}  // namespace mainwindow
