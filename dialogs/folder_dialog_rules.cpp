/*
 * Keeps the folder dialog's rules apart from any window: size fields, folder ordering and ticks,
 * adding and deleting entries with the index to select next, drag acceptance, and the clean-up
 * done when the dialog is confirmed. Folder lists are ordered by FolderBefore; AddFolder searches
 * them with upper_bound and so needs that order, which SortFolders gives.
 */
#include "dialogs/folder_dialog_rules.h"

#include <algorithm>
#include <cmath>

#include "engine/masks.h"
#include "text/codepages.h"

namespace dialogs {

namespace {

// Most masks RememberMask keeps.
constexpr std::size_t kMaskHistory = 20;
// Upper bound for both size fields.
constexpr std::int64_t kLargestSize = 999999;

bool EndsWithRecycled(const std::string& path) {
  static const char kRecycled[] = "\\RECYCLED";
  const std::size_t n = sizeof kRecycled - 1;
  // Exact, case-sensitive suffix test.
  return path.size() >= n && path.compare(path.size() - n, n, kRecycled) == 0;
}

bool HasSeparator(const std::string& path) {
  return path.find('\\') != std::string::npos || path.find('/') != std::string::npos;
}

}  // namespace

// Backspace (8) or a digit.
bool AcceptsSizeKey(int ch) { return ch == 8 || (ch >= '0' && ch <= '9'); }

std::int64_t SizeFieldValue(const std::string& text) {
  std::int64_t value = 0;
  // Unparseable or negative text gives 0; larger values are capped, e.g. "1234567" gives 999999.
  if (!ParseInteger(text, value) || value < 0) return 0;
  return std::min(value, kLargestSize);
}

bool FolderBefore(const std::string& a, const std::string& b) {
  const std::string ua = text::UpperCase(a), ub = text::UpperCase(b);
  // Case-blind comparison first; names equal but for case fall back to an exact one, so distinct
  // paths never compare equal.
  if (ua != ub) return ua < ub;
  return a < b;
}

void SortFolders(std::vector<FolderEntry>& folders) {
  std::stable_sort(folders.begin(), folders.end(),
                   [](const FolderEntry& x, const FolderEntry& y) { return FolderBefore(x.Path, y.Path); });
}

void UntickOverlaps(std::vector<FolderEntry>& folders, bool subdir) {
  // Without subfolders no entry covers another, so all ticks stand.
  if (!subdir) return;
  for (std::size_t a = 0; a < folders.size(); ++a) {
    if (!folders[a].Ticked) continue;
    const std::string& prefix = folders[a].Path;
    for (std::size_t b = a + 1; b < folders.size(); ++b) {
      const std::string& path = folders[b].Path;
      // A ticked entry unticks each later entry whose path starts with it, except those ending in
      // \RECYCLED.
      if (path.compare(0, prefix.size(), prefix) == 0 && !EndsWithRecycled(path))
        folders[b].Ticked = false;
    }
  }
}

void ToggleFolderTick(std::vector<FolderEntry>& folders, std::size_t index, bool subdir) {
  if (index >= folders.size()) return;
  folders[index].Ticked = !folders[index].Ticked;
  UntickOverlaps(folders, subdir);
}

int AddFolder(std::vector<FolderEntry>& folders, const std::string& path, bool subdir) {
  // A path without a separator is rejected with -1 and the list is unchanged.
  if (!HasSeparator(path)) return -1;
  int selected = -1;
  for (std::size_t i = 0; i < folders.size(); ++i)
    if (folders[i].Path == path) selected = static_cast<int>(i);
  if (selected < 0) {
    auto place = std::upper_bound(folders.begin(), folders.end(), path,
                                  [](const std::string& p, const FolderEntry& e) { return FolderBefore(p, e.Path); });
    selected = static_cast<int>(place - folders.begin());
    // New entries are ticked and go after any entry that FolderBefore does not place after them,
    // keeping the order.
    folders.insert(place, FolderEntry{true, path});
  }
  UntickOverlaps(folders, subdir);
  return selected;
}

bool ListAcceptsDrop(FolderDrag drag, const std::string& tree_path) {
  return drag == FolderDrag::FromTree && HasSeparator(tree_path);
}

bool TreeAcceptsDrop(FolderDrag drag, int list_selected) {
  return drag == FolderDrag::FromList && list_selected >= 0;
}

int DeleteFolder(std::vector<FolderEntry>& folders, int selected) {
  // An index out of range returns unchanged, any negative one as -1; e.g. deleting index 2 of 3
  // returns 1.
  if (selected < 0 || selected >= static_cast<int>(folders.size())) return selected < 0 ? -1 : selected;
  folders.erase(folders.begin() + selected);
  if (folders.empty()) return -1;
  // The item after the deleted one takes its index; after the last, the one before.
  return std::min(selected, static_cast<int>(folders.size()) - 1);
}

double DayStart(double date_time) { return std::floor(date_time); }
// The day's last moment: 0.000001 of a day, about 0.09 s, before the next midnight.
double DayEnd(double date_time) { return std::floor(date_time) + 1 - 0.000001; }

FolderDialogEnabling FolderEnabling(const FolderDialogSettings& s) {
  FolderDialogEnabling e;
  e.MaxField = s.MaxSize;
  e.MinField = s.MinSize;
  e.NoFindMemo = s.Filter;
  e.Radios = s.FileDate;
  // Pickers and the spin box are exclusive, chosen by FileDateP, and both need FileDate.
  e.Pickers = s.FileDate && s.FileDateP;
  e.Spin = s.FileDate && !s.FileDateP;
  return e;
}

void RememberMask(std::vector<std::string>& masks, const std::string& mask) {
  for (std::size_t i = masks.size(); i > 0; --i)
    if (masks[i - 1] == mask) {
      masks.erase(masks.begin() + static_cast<std::ptrdiff_t>(i - 1));
      break;
    }
  masks.insert(masks.begin(), mask);
  if (masks.size() > kMaskHistory) masks.resize(kMaskHistory);
}

void ConfirmFolderDialog(FolderDialogSettings& s) {
  s.maxFileSize = std::clamp<std::int64_t>(s.maxFileSize, 0, kLargestSize);
  s.minFileSize = std::clamp<std::int64_t>(s.minFileSize, 0, kLargestSize);
  // Sizes are clamped and then ordered, so min never exceeds max; a zero turns its limit off.
  if (s.maxFileSize < s.minFileSize) std::swap(s.maxFileSize, s.minFileSize);
  if (s.maxFileSize == 0) s.MaxSize = false;
  if (s.minFileSize == 0) s.MinSize = false;
  // Dates are ordered by whole day, then widened to cover whole days; the day count is kept within
  // 1..365.
  if (std::floor(s.FDate2) < std::floor(s.FDate1)) std::swap(s.FDate1, s.FDate2);
  s.FDate1 = DayStart(s.FDate1);
  s.FDate2 = DayEnd(s.FDate2);
  s.FDate0 = std::clamp(s.FDate0, 1, 365);
  s.NoFind = engine::TestList(s.NoFind);
  s.ext = engine::TestList(s.ext);
  // An empty mask becomes "*".
  if (s.ext.empty()) s.ext.assign(1, '*');
  RememberMask(s.Masks, s.ext);
}

const char* DragCursorName(FolderDrag drag) {
  switch (drag) {
    case FolderDrag::FromTree: return "CURDRAG";
    case FolderDrag::FromList: return "CURDROP";
    case FolderDrag::None: break;
  }
  // No drag has no cursor name.
  return nullptr;
}

}  // namespace dialogs
