/*
 * Wraps the common report list view. Columns are only appended, rows are addressed by index, and
 * texts cross into the control as wide strings converted from os/'s path form. A window subclass
 * refits the single auto-size column each time the control is resized. HandleNotify turns the
 * control's change notifications into OnSelectItem and OnDblClick calls. Sub-item numbers from
 * callers are shifted by one, so sub-item 0 is the first column after the caption.
 */
#include "win/list_view.h"

#include <commctrl.h>

#include <algorithm>

#include "os/win32_long_path.h"

namespace win {

// Subclass id 1 with this object as its data lets SubclassProc reach the list. The destructor
// removes the same id.
ListView::ListView(Container* parent) : Control(parent) {
  CreateHandle(WC_LISTVIEWA, "",
               WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS, WS_EX_CLIENTEDGE);
  ListView_SetExtendedListViewStyle(Handle(), LVS_EX_FULLROWSELECT);
  ::SetWindowSubclass(Handle(), SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

ListView::~ListView() { ::RemoveWindowSubclass(Handle(), SubclassProc, 1); }

void InsertReportColumn(HWND list, int index, const std::string& caption, int width,
                        TextAlign align) {
  LVCOLUMNA col{};
  col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
  col.fmt = align == TextAlign::Right ? LVCFMT_RIGHT
            : align == TextAlign::Center ? LVCFMT_CENTER : LVCFMT_LEFT;
  col.cx = width;
  // LVCOLUMNA takes a non-const text pointer, so the caption is copied into a local string first.
  std::string text = caption;
  col.pszText = text.data();
  col.iSubItem = index;
  ::SendMessageA(list, LVM_INSERTCOLUMNA, index, reinterpret_cast<LPARAM>(&col));
}

void ListView::AddColumn(const std::string& caption, int width, TextAlign align,
                         bool auto_size) {
  // The new index is the number of columns so far; widths_ serves as that count.
  int index = static_cast<int>(widths_.size());
  InsertReportColumn(Handle(), index, caption, width, align);
  widths_.push_back(width);
  if (auto_size) {
    auto_size_column_ = index;
    FitAutoSizeColumn();
  }
}

int ListView::ColumnWidth(int column) const {
  return static_cast<int>(::SendMessageA(Handle(), LVM_GETCOLUMNWIDTH, column, 0));
}

void ListView::FitAutoSizeColumn() {
  if (auto_size_column_ < 0) return;
  RECT r;
  ::GetClientRect(Handle(), &r);
  // Current widths are read back from the control, so columns the user resized count. A 400-pixel
  // client area with others of 120 and 80 leaves 200; a 220-pixel area would leave 20, which is
  // raised to 50.
  int others = 0;
  for (int i = 0; i < static_cast<int>(widths_.size()); ++i)
    if (i != auto_size_column_) others += ColumnWidth(i);
  int width = std::max(50, static_cast<int>(r.right - r.left) - others);
  ::SendMessageA(Handle(), LVM_SETCOLUMNWIDTH, auto_size_column_, MAKELPARAM(width, 0));
}

int ListView::Count() const {
  return static_cast<int>(::SendMessageA(Handle(), LVM_GETITEMCOUNT, 0, 0));
}

int ListView::AddRow(const std::string& caption) {
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  // Inserting at the current count appends the row. The message returns the new row's index, or -1
  // when insertion fails.
  item.iItem = Count();
  std::wstring text = os::PathToWide(caption);
  item.pszText = text.data();
  return static_cast<int>(::SendMessageW(Handle(), LVM_INSERTITEMW, 0,
                                         reinterpret_cast<LPARAM>(&item)));
}

void ListView::SetSubItem(int row, int sub, const std::string& text) {
  LVITEMW item{};
  item.iSubItem = sub + 1;
  std::wstring copy = os::PathToWide(text);
  item.pszText = copy.data();
  ::SendMessageW(Handle(), LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
}

std::string ListView::SubItem(int row, int sub) const {
  std::wstring buffer(1024, L'\0');
  for (;;) {
    LVITEMW item{};
    item.iSubItem = sub + 1;
    item.pszText = buffer.data();
    item.cchTextMax = static_cast<int>(buffer.size());
    int got = static_cast<int>(::SendMessageW(Handle(), LVM_GETITEMTEXTW, row,
                                              reinterpret_cast<LPARAM>(&item)));
    // The message returns the characters copied. Reaching size - 1 may mean the text was cut, so
    // the buffer doubles and the read repeats.
    if (got < static_cast<int>(buffer.size()) - 1)
      return os::PathFromWide(std::wstring_view(buffer.data(), static_cast<std::size_t>(std::max(got, 0))));
    buffer.resize(buffer.size() * 2);
  }
}

// -1 becomes iSubItem 0, which is the caption column.
std::string ListView::Caption(int row) const { return SubItem(row, -1); }

void ListView::Clear() {
  bool had_selection = SelectedCount() > 0;
  ::SendMessageA(Handle(), LVM_DELETEALLITEMS, 0, 0);
  // The control reports no deselection when it drops all rows; the handler
  // still has to learn that nothing is selected any more.
  if (had_selection && OnSelectItem) OnSelectItem(-1, false);
}

bool ListView::IsSelected(int row) const {
  return ::SendMessageA(Handle(), LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED;
}

void ListView::SetSelected(int row, bool selected) {
  LVITEMA item{};
  item.stateMask = LVIS_SELECTED;
  item.state = selected ? LVIS_SELECTED : 0;
  ::SendMessageA(Handle(), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
}

int ListView::SelectedCount() const {
  return static_cast<int>(::SendMessageA(Handle(), LVM_GETSELECTEDCOUNT, 0, 0));
}

int ListView::NextSelected(int from) const {
  // The message searches after the index it is given, so from - 1 makes `from` itself a candidate;
  // from 0 passes -1, a search from the first row.
  return static_cast<int>(::SendMessageA(Handle(), LVM_GETNEXTITEM, from - 1,
                                         MAKELPARAM(LVNI_SELECTED, 0)));
}

LRESULT ListView::HandleNotify(NMHDR* header) {
  switch (header->code) {
    case LVN_ITEMCHANGED: {
      auto* change = reinterpret_cast<NMLISTVIEW*>(header);
      // XOR of the old and new states isolates what changed. Only a flip of the selected bit is
      // reported, so focus-only changes are ignored.
      if ((change->uChanged & LVIF_STATE) &&
          ((change->uOldState ^ change->uNewState) & LVIS_SELECTED) && OnSelectItem)
        OnSelectItem(change->iItem, (change->uNewState & LVIS_SELECTED) != 0);
      return 0;
    }
    case NM_DBLCLK:
      if (OnDblClick) OnDblClick();
      return 0;
    default:
      return 0;
  }
}

LRESULT CALLBACK ListView::SubclassProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam,
                                        UINT_PTR, DWORD_PTR data) {
  // The default handling runs first, so the control already has its new size when the auto-size
  // column is refitted.
  LRESULT result = ::DefSubclassProc(hwnd, msg, wparam, lparam);
  if (msg == WM_SIZE) reinterpret_cast<ListView*>(data)->FitAutoSizeColumn();
  return result;
}

}  // namespace win
