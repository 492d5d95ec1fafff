// The rules of the folder dialog (TLorvexSelDir) on its data: the sorted
// folder list with its ticks, the overlap rule, adding and deleting folders,
// the enabling of the size, date and exclusion fields, and what "ОК" checks
// and orders before the values are stored.
#pragma once

#include <string>
#include <vector>

#include "dialogs/lorvex_settings.h"

namespace dialogs {

// Keys the size fields accept: backspace and the digits.
bool AcceptsSizeKey(int ch);
// A size field's value in KB: 0 when the text is not a number or negative;
// at most 999999 (the field holds six digits).
std::int64_t SizeFieldValue(const std::string& text);

// The list's order: case-insensitive (Windows-1251 letters folded), then by bytes.
bool FolderBefore(const std::string& a, const std::string& b);
// Puts the list in the dialog's order, keeping each folder's tick.
void SortFolders(std::vector<FolderEntry>& folders);

// `checks`: with subfolders searched, every ticked folder unticks the later
// folders whose text begins with its text, except those ending in
// "\RECYCLED". The list must be in the dialog's order.
void UntickOverlaps(std::vector<FolderEntry>& folders, bool subdir);

// The folder-button menu's item: flips the folder's tick, then the overlap
// rule runs as in the dialog, so a search never walks a folder twice (ticking
// a folder below a ticked one leaves it unticked; ticking the upper one
// unticks those below). An index out of range changes nothing.
void ToggleFolderTick(std::vector<FolderEntry>& folders, std::size_t index, bool subdir);

// `mAddClick`: a path without a separator is no file-system folder and is
// not added (returns -1). A folder already listed is only selected; a new one
// is inserted ticked in its sorted place. Then the overlap rule runs. Returns
// the index to select.
int AddFolder(std::vector<FolderEntry>& folders, const std::string& path, bool subdir);
// Drag and drop between the tree and the list. The list takes a drag from
// the tree whose selected folder is a file-system folder (its path holds a
// separator); the tree takes a drag from the list while an item is selected.
enum class FolderDrag { None, FromTree, FromList };
bool ListAcceptsDrop(FolderDrag drag, const std::string& tree_path);
bool TreeAcceptsDrop(FolderDrag drag, int list_selected);
// The program's cursor resource shown while a drag is under way; null when
// none is.
const char* DragCursorName(FolderDrag drag);

// `mDelClick`: deletes the selected folder; returns the index selected
// afterwards (the next item, or the one before the last, or -1).
int DeleteFolder(std::vector<FolderEntry>& folders, int selected);

// The date pickers' values: the from-date at 0:00, the to-date just before
// the following midnight.
double DayStart(double date_time);
double DayEnd(double date_time);

// Which controls are enabled (and shown in the window colour rather than the
// button face).
struct FolderDialogEnabling {
  bool MaxField = false, MinField = false, NoFindMemo = false;
  bool Radios = false, Pickers = false, Spin = false;
};
FolderDialogEnabling FolderEnabling(const FolderDialogSettings& s);

// The masks' drop-down history: the mask moves to the top (its last equal
// entry removed), at most 20 entries.
void RememberMask(std::vector<std::string>& masks, const std::string& mask);

// "ОК": sizes ordered (max below min swaps them), a zero limit unticks its
// check box, the dates ordered, the exclusion and file masks cleaned, the
// file mask ("*" when empty) put at the top of the history.
void ConfirmFolderDialog(FolderDialogSettings& s);

}  // namespace dialogs
