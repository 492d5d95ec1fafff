/*
 * Implements the layer's smaller controls on standard and common window classes: radio buttons, a
 * key-filtering edit, a multi-line edit, a numeric spin edit, a date picker, a list with tick
 * boxes, an owner-drawn paint box, a tab control with panel pages and a folder tree filled as it
 * is expanded. Most set their bounds and then create their window in the constructor through
 * CreateHandle. They react to the notifications the form routes to HandleCommand, HandleNotify,
 * HandleDrawItem or HandleCtlColor by calling an optional callback. The ones that subclass their
 * window remove the subclass in the destructor with the same id.
 */
#include "win/dialog_controls.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>

#include "os/date_time.h"
#include "os/dir_listing.h"
#include "os/win32_long_path.h"
#include "win/form.h"
#include "win/wide_text.h"

namespace win {

// --- RadioButton ---------------------------------------------------------------

RadioButton::RadioButton(Container* parent, int left, int top, int width, int height,
                         const std::string& caption, bool first_of_group)
    : Control(parent) {
  SetBounds(left, top, width, height);
  // WS_GROUP starts a new group; BS_AUTORADIOBUTTON makes a click check this button and clear the
  // others of its group.
  CreateHandle("BUTTON", caption, WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON | (first_of_group ? WS_GROUP : 0));
}

// An indeterminate state counts as not checked.
bool RadioButton::Checked() const { return ::SendMessageA(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void RadioButton::SetChecked(bool checked) {
  ::SendMessageA(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void RadioButton::HandleCommand(int code) {
  if (code == BN_CLICKED && OnClick) OnClick();
}

// --- FilteredEdit ----------------------------------------------------------------

namespace {

HBRUSH FieldBrush(HDC dc, bool window_color) {
  // Editable fields use the window colour; otherwise the button face colour makes the field look
  // read-only.
  const int index = window_color ? COLOR_WINDOW : COLOR_BTNFACE;
  ::SetBkColor(dc, ::GetSysColor(index));
  // The system colour brush belongs to the system and is never deleted here.
  return ::GetSysColorBrush(index);
}

}  // namespace

FilteredEdit::FilteredEdit(Container* parent, int left, int top, int width, int height, int max_length)
    : Edit(parent, left, top, width, height) {
  // A max_length of 0 or less leaves the edit's default limit.
  if (max_length > 0) ::SendMessageA(Handle(), EM_LIMITTEXT, static_cast<WPARAM>(max_length), 0);
  ::SetWindowSubclass(Handle(), SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

FilteredEdit::~FilteredEdit() { ::RemoveWindowSubclass(Handle(), SubclassProc, 1); }

void FilteredEdit::SetWindowColor(bool window_color) {
  window_color_ = window_color;
  ::InvalidateRect(Handle(), nullptr, TRUE);
}

HBRUSH FilteredEdit::HandleCtlColor(HDC dc) { return FieldBrush(dc, window_color_); }

LRESULT CALLBACK FilteredEdit::SubclassProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                            DWORD_PTR data) {
  auto* self = reinterpret_cast<FilteredEdit*>(data);
  // Only WM_CHAR goes through AcceptKey; a rejected character is swallowed by returning 0, and
  // without AcceptKey every character passes.
  if (msg == WM_CHAR && self->AcceptKey && !self->AcceptKey(static_cast<int>(wparam))) return 0;
  return ::DefSubclassProc(hwnd, msg, wparam, lparam);
}

// --- EditMemo ----------------------------------------------------------------------

EditMemo::EditMemo(Container* parent, int left, int top, int width, int height) : Control(parent) {
  SetBounds(left, top, width, height);
  CreateHandle("EDIT", "", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL,
               WS_EX_CLIENTEDGE);
}

void EditMemo::SetWindowColor(bool window_color) {
  window_color_ = window_color;
  ::InvalidateRect(Handle(), nullptr, TRUE);
}

HBRUSH EditMemo::HandleCtlColor(HDC dc) { return FieldBrush(dc, window_color_); }

void EditMemo::HandleCommand(int code) {
  if (code == EN_CHANGE && OnChange) OnChange();
}

// --- SpinEdit ------------------------------------------------------------------------

SpinEdit::SpinEdit(Container* parent, int left, int top, int width, int height, int min, int max)
    : Control(parent), min_(min), max_(max) {
  SetBounds(left, top, width, height);
  // The text starts at the minimum of the range.
  CreateHandle("EDIT", std::to_string(min), WS_VISIBLE | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL,
               WS_EX_CLIENTEDGE);
  // The up-down is a sibling of the edit, a child of the same parent; UDS_ALIGNRIGHT places it at
  // the buddy's right edge, so the zero bounds do not matter, and UDS_SETBUDDYINT makes it write
  // its position into the edit as text.
  updown_ = ::CreateWindowExW(0, UPDOWN_CLASSW, L"",
                              WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS |
                                  UDS_NOTHOUSANDS,
                              0, 0, 0, 0, ::GetParent(Handle()), nullptr, ::GetModuleHandleW(nullptr), nullptr);
  ::SendMessageA(updown_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(Handle()), 0);
  ::SendMessageA(updown_, UDM_SETRANGE32, static_cast<WPARAM>(min), static_cast<LPARAM>(max));
}

// Parses the edit text itself: empty text or any non-digit gives min_, otherwise the number is
// clamped to the range; with range 1..100, "250" gives 100, "12a" gives 1 and "" gives 1.
int SpinEdit::Value() const {
  const std::string text = Text();
  long value = 0;
  bool digits = !text.empty();
  for (char c : text) {
    if (c < '0' || c > '9') {
      digits = false;
      break;
    }
    // Capping at 1000000 keeps a long run of digits from overflowing.
    value = std::min<long>(value * 10 + (c - '0'), 1000000);
  }
  if (!digits) return min_;
  return std::clamp(static_cast<int>(value), min_, max_);
}

void SpinEdit::SetValue(int value) {
  // The value is clamped and then written both to the up-down's position and to the text, so the
  // two agree.
  value = std::clamp(value, min_, max_);
  ::SendMessageA(updown_, UDM_SETPOS32, 0, static_cast<LPARAM>(value));
  SetText(std::to_string(value));
}

void SpinEdit::SetEnabled(bool enabled) {
  // The up-down is a separate window and must be enabled or disabled on its own.
  Control::SetEnabled(enabled);
  ::EnableWindow(updown_, enabled ? TRUE : FALSE);
}

// --- DatePicker ------------------------------------------------------------------------

DatePicker::DatePicker(Container* parent, int left, int top, int width, int height) : Control(parent) {
  SetBounds(left, top, width, height);
  CreateHandle(DATETIMEPICK_CLASSA, "", WS_VISIBLE | WS_TABSTOP | DTS_SHORTDATEFORMAT);
}

double DatePicker::Value() const {
  SYSTEMTIME st{};
  // 0 when the control reports no valid time.
  if (::SendMessageA(Handle(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) != GDT_VALID) return 0;
  os::DateTimeFields f;
  f.year = st.wYear;
  f.month = st.wMonth;
  f.day = st.wDay;
  f.hour = st.wHour;
  f.minute = st.wMinute;
  f.second = st.wSecond;
  return os::EncodeDateTime(f);
}

void DatePicker::SetValue(double date_time) {
  os::DateTimeFields f = os::DecodeDateTime(date_time);
  SYSTEMTIME st{};
  // The year is clamped to 1753..9999; month, day and time are passed on as decoded.
  st.wYear = static_cast<WORD>(std::clamp(f.year, 1753, 9999));
  st.wMonth = static_cast<WORD>(f.month);
  st.wDay = static_cast<WORD>(f.day);
  st.wHour = static_cast<WORD>(f.hour);
  st.wMinute = static_cast<WORD>(f.minute);
  st.wSecond = static_cast<WORD>(f.second);
  ::SendMessageA(Handle(), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
}

LRESULT DatePicker::HandleNotify(NMHDR* header) {
  if (header->code == DTN_DATETIMECHANGE && OnChange) OnChange();
  return 0;
}

// --- CheckListBox --------------------------------------------------------------------

CheckListBox::CheckListBox(Container* parent) : Control(parent) {
  CreateHandle(WC_LISTVIEWA, "",
               WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
               WS_EX_CLIENTEDGE);
  ListView_SetExtendedListViewStyle(Handle(), LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
  LVCOLUMNA column{};
  column.mask = LVCF_WIDTH;
  column.cx = 2000;
  ::SendMessageA(Handle(), LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
}

void CheckListBox::SetItems(const std::vector<std::pair<bool, std::string>>& items) {
  // setting_ keeps HandleNotify from reporting tick changes made by the code itself, here while
  // items are inserted and ticked.
  setting_ = true;
  ::SendMessageA(Handle(), LVM_DELETEALLITEMS, 0, 0);
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The texts are names in os's form, so they go through the path conversion.
    std::wstring text = os::PathToWide(items[i].second);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(i);
    item.pszText = text.data();
    // The tick is set on the index the list returns for the inserted item.
    const int at = static_cast<int>(::SendMessageW(Handle(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    ListView_SetCheckState(Handle(), at, items[i].first ? TRUE : FALSE);
  }
  // The column is as wide as the list or its longest path, whichever is wider.
  RECT client{};
  ::GetClientRect(Handle(), &client);
  ListView_SetColumnWidth(Handle(), 0, LVSCW_AUTOSIZE);
  if (ListView_GetColumnWidth(Handle(), 0) < client.right) ListView_SetColumnWidth(Handle(), 0, client.right);
  setting_ = false;
}

int CheckListBox::Count() const { return static_cast<int>(::SendMessageA(Handle(), LVM_GETITEMCOUNT, 0, 0)); }

std::string CheckListBox::Item(int index) const {
  // Starts with 1024 characters and doubles until the text fits.
  std::wstring buffer(1024, L'\0');
  for (;;) {
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = buffer.data();
    item.cchTextMax = static_cast<int>(buffer.size());
    const int got = static_cast<int>(
        ::SendMessageW(Handle(), LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
    // When the copied length reaches size - 1 the text may have been cut, so the loop retries; a
    // 1023-character path at size 1024 retries with 2048.
    if (got < static_cast<int>(buffer.size()) - 1)
      return os::PathFromWide(std::wstring_view(buffer.data(), static_cast<std::size_t>(std::max(got, 0))));
    buffer.resize(buffer.size() * 2);
  }
}

bool CheckListBox::Checked(int index) const { return ListView_GetCheckState(Handle(), index) != 0; }

void CheckListBox::SetChecked(int index, bool checked) {
  setting_ = true;
  ListView_SetCheckState(Handle(), index, checked ? TRUE : FALSE);
  setting_ = false;
}

int CheckListBox::Selected() const {
  // Searching from -1 starts at the first item; -1 comes back when nothing is selected.
  return static_cast<int>(::SendMessageA(Handle(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void CheckListBox::SetSelected(int index) {
  setting_ = true;
  // Index -1 clears selection and focus on every item; a negative index leaves nothing selected.
  ListView_SetItemState(Handle(), -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  if (index >= 0) {
    ListView_SetItemState(Handle(), index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(Handle(), index, FALSE);
  }
  setting_ = false;
}

LRESULT CheckListBox::HandleNotify(NMHDR* header) {
  if (header->code == LVN_BEGINDRAG) {
    // The dragged item becomes the selection so OnBeginDrag can read it through Selected.
    SetSelected(reinterpret_cast<NMLISTVIEW*>(header)->iItem);
    if (OnBeginDrag) OnBeginDrag();
    return 0;
  }
  if (header->code == LVN_ITEMCHANGED && !setting_) {
    auto* change = reinterpret_cast<NMLISTVIEW*>(header);
    // The state image bits hold the tick box image: zero while there is none yet.
    const UINT old_tick = change->uOldState & LVIS_STATEIMAGEMASK;
    const UINT new_tick = change->uNewState & LVIS_STATEIMAGEMASK;
    // The state image changes from "none" to a tick box when an item is added.
    if ((change->uChanged & LVIF_STATE) && old_tick != 0 && old_tick != new_tick && OnClickCheck)
      OnClickCheck(change->iItem);
  }
  return 0;
}

// --- PaintBox ---------------------------------------------------------------------------

PaintBox::PaintBox(Container* parent, int left, int top, int width, int height) : Control(parent) {
  SetBounds(left, top, width, height);
  // SS_OWNERDRAW makes the parent receive WM_DRAWITEM, which reaches HandleDrawItem.
  CreateHandle("STATIC", "", WS_VISIBLE | SS_OWNERDRAW);
}

void PaintBox::Repaint() { ::InvalidateRect(Handle(), nullptr, TRUE); }

bool PaintBox::HandleDrawItem(DRAWITEMSTRUCT* item) {
  // Without OnPaint, false leaves the drawing to default handling.
  if (!OnPaint) return false;
  OnPaint(item->hDC, item->rcItem);
  return true;
}

// --- PageControl -----------------------------------------------------------------------

PageControl::PageControl(Container* parent) : Container(parent) {
  // WS_CLIPCHILDREN keeps the tab control from painting over its pages.
  CreateHandle(WC_TABCONTROLA, "", WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN);
  ::SetWindowSubclass(Handle(), SubclassProc, 1, reinterpret_cast<DWORD_PTR>(this));
}

PageControl::~PageControl() {
  ::RemoveWindowSubclass(Handle(), SubclassProc, 1);
  // The pages are created with new in AddPage and belong to the page control.
  for (Panel* page : pages_) delete page;
}

Panel* PageControl::AddPage(const std::string& caption) {
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<char*>(caption.c_str());
  ::SendMessageA(Handle(), TCM_INSERTITEMA, pages_.size(), reinterpret_cast<LPARAM>(&item));
  auto* page = new Panel(this);
  pages_.push_back(page);
  // Only the first page added starts visible.
  page->SetVisible(pages_.size() == 1);
  // Every page is sized to the area below the tabs.
  LayoutPages();
  return page;
}

int PageControl::ActivePage() const { return static_cast<int>(::SendMessageA(Handle(), TCM_GETCURSEL, 0, 0)); }

void PageControl::SetActivePage(int index) {
  ::SendMessageA(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  // Only the page at index stays visible; an index out of range hides them all, and OnPageShow is
  // still called.
  for (std::size_t i = 0; i < pages_.size(); ++i) pages_[i]->SetVisible(static_cast<int>(i) == index);
  if (OnPageShow) OnPageShow(index);
}

void PageControl::LayoutPages() {
  RECT r{0, 0, ClientWidth(), ClientHeight()};
  ::SendMessageA(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  for (Panel* page : pages_) page->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

LRESULT PageControl::HandleNotify(NMHDR* header) {
  // TCN_SELCHANGE comes after the tab changed, so ActivePage already gives the new one.
  if (header->code == TCN_SELCHANGE) SetActivePage(ActivePage());
  return 0;
}

LRESULT CALLBACK PageControl::SubclassProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                           DWORD_PTR data) {
  auto* self = reinterpret_cast<PageControl*>(data);
  switch (msg) {
    case WM_SIZE: {
      // Default handling runs first so the tab control knows its new size before the pages are
      // laid out.
      LRESULT result = ::DefSubclassProc(hwnd, msg, wparam, lparam);
      self->LayoutPages();
      return result;
    }
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      // The pages' controls report to the form.
      return ForwardToForm(hwnd, msg, wparam, lparam);
    default:
      return ::DefSubclassProc(hwnd, msg, wparam, lparam);
  }
}

// --- FolderTree --------------------------------------------------------------------------

namespace {

// Nodes hold folder names (the root node its caption) in UTF-16.
HTREEITEM InsertNode(HWND tree, HTREEITEM parent, const std::wstring& text) {
  // pszText is not const, so the text is passed as a copy.
  std::wstring copy = text;
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT;
  insert.item.pszText = copy.data();
  return reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

std::wstring NodeText(HWND tree, HTREEITEM item) {
  wchar_t buffer[MAX_PATH * 2] = {};
  TVITEMW tv{};
  tv.mask = TVIF_TEXT;
  tv.hItem = item;
  tv.pszText = buffer;
  tv.cchTextMax = sizeof buffer / sizeof buffer[0];
  ::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
  return buffer;
}

int CompareFolderNames(const std::wstring& a, const std::wstring& b) {
  // Case-insensitive comparison in the user's locale; the result is CSTR_LESS_THAN, CSTR_EQUAL,
  // CSTR_GREATER_THAN, or 0 on failure.
  return ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size()));
}

}  // namespace

FolderTree::FolderTree(Container* parent, const std::string& root_caption) : Control(parent) {
  CreateHandle(WC_TREEVIEWA, "", WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS,
               WS_EX_CLIENTEDGE);
  // The root caption is converted as text, not as a path.
  root_ = InsertNode(Handle(), TVI_ROOT, TextToWide(root_caption));
  Refresh();
}

// A child with empty text marks a folder not read yet and makes the expand button show.
void FolderTree::AddDummy(void* item) { InsertNode(Handle(), static_cast<HTREEITEM>(item), L""); }

void FolderTree::Refresh() {
  HWND tree = Handle();
  ::SendMessageA(tree, WM_SETREDRAW, FALSE, 0);
  auto root = static_cast<HTREEITEM>(root_);
  while (HTREEITEM child = TreeView_GetChild(tree, root)) TreeView_DeleteItem(tree, child);
  wchar_t drives[512] = {};
  // The drive strings come back as one null-separated list with a final null; 0 means failure and
  // 512 or more means the buffer was too small, and both skip the loop.
  const DWORD n = ::GetLogicalDriveStringsW(512, drives);
  // Each step moves past a drive string and its terminator; the empty string at the end stops the
  // loop.
  for (const wchar_t* d = drives; n > 0 && n < 512 && *d; d += std::char_traits<wchar_t>::length(d) + 1) {
    HTREEITEM drive = InsertNode(tree, root, d);
    AddDummy(drive);
  }
  TreeView_Expand(tree, root, TVE_EXPAND);
  ::SendMessageA(tree, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(tree, nullptr, TRUE);
}

std::string FolderTree::PathOf(void* node) const {
  auto item = static_cast<HTREEITEM>(node);
  // The root and a null node both give an empty path.
  if (!item || item == root_) return {};
  std::vector<std::wstring> parts;
  // Names are collected from the node up to the root, so they are joined in reverse below.
  for (HTREEITEM i = item; i && i != root_; i = TreeView_GetParent(Handle(), i)) parts.push_back(NodeText(Handle(), i));
  std::wstring path;
  for (std::size_t k = parts.size(); k > 0; --k) {
    // A backslash goes between parts unless the path already ends in one, as a drive node does:
    // "C:\", "Users", "Me" give "C:\Users\Me".
    if (!path.empty() && path.back() != L'\\') path += L'\\';
    path += parts[k - 1];
  }
  return os::PathFromWide(path);
}

void FolderTree::FillChildren(void* node) {
  HWND tree = Handle();
  auto item = static_cast<HTREEITEM>(node);
  HTREEITEM first = TreeView_GetChild(tree, item);
  // Filled once: a folder not yet read holds one empty dummy node.
  if (!first || !NodeText(tree, first).empty()) return;
  TreeView_DeleteItem(tree, first);
  std::vector<std::wstring> names;
  os::DirListing listing;
  os::DirEntry entry;
  // If the folder cannot be opened the dummy is still gone, so the node stays empty and is not
  // read again.
  if (listing.Open(PathOf(item), entry) == os::ListingStart::Ok) {
    do {
      if (entry.IsDirectory() && entry.Name != "." && entry.Name != "..") names.push_back(os::PathToWide(entry.Name));
    } while (listing.Next(entry));
  }
  // Folder names are sorted case-insensitively in the user's locale.
  std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
    return CompareFolderNames(a, b) == CSTR_LESS_THAN;
  });
  // Each subfolder gets its own dummy and is read only when it is expanded.
  for (const std::wstring& name : names) AddDummy(InsertNode(tree, item, name));
}

std::string FolderTree::SelectedPath() const { return PathOf(TreeView_GetSelection(Handle())); }

bool FolderTree::SelectPath(const std::string& path) {
  HWND tree = Handle();
  HTREEITEM at = static_cast<HTREEITEM>(root_);
  const std::wstring wide = os::PathToWide(path);
  std::size_t pos = 0;
  bool first = true;
  // The path is walked part by part: "C:\Users\Me" gives "C:\", "Users" and "Me", each level is
  // filled before its children are searched, and the first part not found returns false without
  // changing the selection.
  while (pos < wide.size()) {
    std::size_t end = wide.find(L'\\', pos);
    std::wstring part = wide.substr(pos, end == std::wstring::npos ? std::wstring::npos : end - pos);
    // Only the first part gets a backslash, so it is never empty and matches the drive node's
    // text.
    if (first) part += L'\\';  // the drive node "C:\"
    first = false;
    pos = end == std::wstring::npos ? wide.size() : end + 1;
    // Empty parts from doubled or trailing backslashes are skipped.
    if (part.empty()) continue;
    FillChildren(at);
    HTREEITEM found = nullptr;
    for (HTREEITEM c = TreeView_GetChild(tree, at); c && !found; c = TreeView_GetNextSibling(tree, c))
      if (CompareFolderNames(NodeText(tree, c), part) == CSTR_EQUAL) found = c;
    if (!found) return false;
    at = found;
  }
  // Every ancestor is expanded so the selected node can be seen.
  for (HTREEITEM p = TreeView_GetParent(tree, at); p; p = TreeView_GetParent(tree, p)) TreeView_Expand(tree, p, TVE_EXPAND);
  TreeView_SelectItem(tree, at);
  return true;
}

LRESULT FolderTree::HandleNotify(NMHDR* header) {
  switch (header->code) {
    case TVN_ITEMEXPANDINGA:
    case TVN_ITEMEXPANDINGW: {
      // Only action and itemNew.hItem are read, and they sit at the same place in the A and W
      // forms, so one cast serves both.
      auto* tv = reinterpret_cast<NMTREEVIEWA*>(header);
      // Only expanding reads folders; collapsing leaves the nodes as they are.
      if (tv->action & TVE_EXPAND) FillChildren(tv->itemNew.hItem);
      return 0;
    }
    case TVN_BEGINDRAGA:
    case TVN_BEGINDRAGW: {
      // The dragged node becomes the selection so SelectedPath names the dragged folder.
      TreeView_SelectItem(Handle(), reinterpret_cast<NMTREEVIEWA*>(header)->itemNew.hItem);
      if (OnBeginDrag) OnBeginDrag();
      return 0;
    }
    case NM_RCLICK: {
      // A right click selects the folder under the mouse.
      TVHITTESTINFO hit{};
      ::GetCursorPos(&hit.pt);
      ::ScreenToClient(Handle(), &hit.pt);
      // A click that misses every node leaves the selection unchanged.
      if (HTREEITEM item = TreeView_HitTest(Handle(), &hit)) TreeView_SelectItem(Handle(), item);
      return 0;
    }
    default:
      return 0;
  }
}

}  // namespace win
