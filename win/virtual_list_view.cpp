/*
 * A report list view in owner-data mode: the control holds only a row count. While painting, it
 * sends LVN_GETDISPINFOW, which HandleNotify answers from OnGetText and OnGetImage through a
 * member buffer. Column clicks, clicks, double clicks and selection changes go to their handlers.
 * A window subclass runs FilterMessage first, then claims Enter from the dialog keys and passes
 * typed characters to OnKeyPress.
 */
#include "win/virtual_list_view.h"

#include <algorithm>
#include <cstring>

#include "os/win32_long_path.h"

namespace win {

VirtualListView::VirtualListView(Container* parent) : Control(parent) {
  CreateHandle(WC_LISTVIEWA, "",
               WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS |
                   LVS_SINGLESEL | LVS_SHAREIMAGELISTS,
               WS_EX_CLIENTEDGE);
  ListView_SetExtendedListViewStyle(Handle(), LVS_EX_FULLROWSELECT);
  ::SetWindowSubclass(Handle(), SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

VirtualListView::~VirtualListView() { ::RemoveWindowSubclass(Handle(), SubclassProc, 1); }

void VirtualListView::AddColumn(const std::string& caption, int width, TextAlign align) {
  // The new column's index is the current count, so columns are appended in call order.
  InsertReportColumn(Handle(), columns_, caption, width, align);
  ++columns_;
}

int VirtualListView::ColumnWidth(int column) const {
  return static_cast<int>(::SendMessageA(Handle(), LVM_GETCOLUMNWIDTH, column, 0));
}

void VirtualListView::SetColumnWidth(int column, int width) {
  ::SendMessageA(Handle(), LVM_SETCOLUMNWIDTH, column, MAKELPARAM(width, 0));
}

std::string VirtualListView::ColumnCaption(int column) const {
  char buffer[256] = {};
  LVCOLUMNA col{};
  col.mask = LVCF_TEXT;
  col.pszText = buffer;
  // Captions longer than 255 bytes come back cut.
  col.cchTextMax = sizeof buffer;
  ::SendMessageA(Handle(), LVM_GETCOLUMNA, column, reinterpret_cast<LPARAM>(&col));
  return buffer;
}

void VirtualListView::SetRowCount(int count) {
  ::SendMessageA(Handle(), LVM_SETITEMCOUNT, count, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
  ::InvalidateRect(Handle(), nullptr, TRUE);
}

int VirtualListView::RowCount() const {
  return static_cast<int>(::SendMessageA(Handle(), LVM_GETITEMCOUNT, 0, 0));
}

void VirtualListView::Refresh() { ::InvalidateRect(Handle(), nullptr, TRUE); }

void VirtualListView::SetRedraw(bool on) {
  ::SendMessageA(Handle(), WM_SETREDRAW, on ? TRUE : FALSE, 0);
  // WM_SETREDRAW TRUE does not repaint by itself, so the rows are invalidated.
  if (on) ::InvalidateRect(Handle(), nullptr, TRUE);
}

int VirtualListView::Selected() const {
  return static_cast<int>(
      ::SendMessageA(Handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void VirtualListView::SetSelected(int row) {
  LVITEMA clear{};
  clear.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  ::SendMessageA(Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(&clear));
  if (row < 0 || row >= RowCount()) return;
  LVITEMA item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  ::SendMessageA(Handle(), LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
  ::SendMessageA(Handle(), LVM_ENSUREVISIBLE, row, FALSE);
}

int VirtualListView::TopRow() const {
  return static_cast<int>(::SendMessageA(Handle(), LVM_GETTOPINDEX, 0, 0));
}

void VirtualListView::SetSmallImages(HIMAGELIST images) {
  ::SendMessageA(Handle(), LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
}

void VirtualListView::SetColors(COLORREF text, COLORREF background) {
  ::SendMessageA(Handle(), LVM_SETTEXTCOLOR, 0, text);
  ::SendMessageA(Handle(), LVM_SETTEXTBKCOLOR, 0, background);
  ::SendMessageA(Handle(), LVM_SETBKCOLOR, 0, background);
  Refresh();
}

LRESULT VirtualListView::HandleNotify(NMHDR* header) {
  switch (header->code) {
    case LVN_GETDISPINFOW: {
      // The rows hold names: they go in through the wide form, so every
      // letter shows (the parent is a Unicode window).
      auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
      LVITEMW& item = info->item;
      if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        // Without OnGetText the cells show empty.
        text_buffer_ = os::PathToWide(OnGetText ? OnGetText(item.iItem, item.iSubItem) : std::string());
        // One place is kept for the terminator: with cchTextMax 260, a 300-character text gives
        // 259 characters and '\0'.
        std::size_t n = std::min(text_buffer_.size(), static_cast<std::size_t>(item.cchTextMax - 1));
        std::wmemcpy(item.pszText, text_buffer_.data(), n);
        item.pszText[n] = L'\0';
      }
      if ((item.mask & LVIF_IMAGE) && item.iSubItem == 0)
        item.iImage = OnGetImage ? OnGetImage(item.iItem) : -1;
      return 0;
    }
    case LVN_COLUMNCLICK:
      if (OnColumnClick) OnColumnClick(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
      return 0;
    case LVN_ITEMCHANGED: {
      auto* change = reinterpret_cast<NMLISTVIEW*>(header);
      // Only changes to the selected bit count, not focus alone. Selected() is asked afresh, so a
      // notice covering all rows (iItem -1) still reports the row actually selected.
      if ((change->uChanged & LVIF_STATE) &&
          ((change->uOldState ^ change->uNewState) & LVIS_SELECTED) && OnSelectItem)
        OnSelectItem(Selected());
      return 0;
    }
    case NM_CLICK:
      if (OnClick) OnClick();
      return 0;
    case NM_DBLCLK:
      if (OnDblClick) OnDblClick();
      return 0;
    default:
      return 0;
  }
}

LRESULT CALLBACK VirtualListView::SubclassProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam,
                                               UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<VirtualListView*>(data);
  LRESULT result = 0;
  // A derived class sees each message first and can keep it from the handling below and from the
  // control.
  if (self->FilterMessage(msg, wparam, lparam, result)) return result;
  switch (msg) {
    case WM_GETDLGCODE:
      // Enter shows the selected row instead of being a dialog key.
      if (lparam && reinterpret_cast<MSG*>(lparam)->message == WM_KEYDOWN &&
          reinterpret_cast<MSG*>(lparam)->wParam == VK_RETURN)
        return DLGC_WANTALLKEYS | ::DefSubclassProc(hwnd, msg, wparam, lparam);
      break;
    case WM_CHAR:
      if (self->OnKeyPress) self->OnKeyPress(static_cast<int>(wparam));
      // OnKeyPress sees every character; Enter and space stop here, and other characters go on to
      // the control.
      if (wparam == '\r' || wparam == ' ') return 0;
      break;
    default:
      break;
  }
  return ::DefSubclassProc(hwnd, msg, wparam, lparam);
}

}  // namespace win
