/*
 * Builds a sizeable folder-search dialog whose controls hold the folder list, masks, size limits,
 * date filter and exclusions, and moves those values to and from FolderDialogSettings. The
 * constructor creates the run-time controls, wires every handler, subclasses the window for drag
 * and drop, then calls FormCreate, which reads the settings store and pushes the values in through
 * SetData. Data reads the controls back, and the enabling handlers feed that snapshot to
 * FolderEnabling. OK confirms and writes the settings and closes only if the write succeeds.
 */
#include "dialogs/win32_lorvex_sel_dir.h"

#include <windows.h>
#include <commctrl.h>

#include "dialogs/dialog_texts.h"
#include "dialogs/folder_dialog_rules.h"
#include "dialogs/win32_ini_settings_store.h"
#include "os/date_time.h"
#include "win/application.h"
#include "win/message_box.h"

namespace dialogs {

TLorvexSelDir::TLorvexSelDir(std::string settings_path)
    : ShellTreeView(&TreePanel, DlgTexts().computer), settings_path_(std::move(settings_path)) {
  const DialogTexts& t = DlgTexts();
  SetCaption(t.seldir_caption);
  SetFont("MS Sans Serif", 11);
  SetBorder(win::DialogBorder::Sizeable);
  SetFormSize(528, 364);
  SetMinTrackSize(420, 300);

  Panel11.SetHeight(37);
  Panel11.SetAlign(win::Align::Bottom);
  Button1.SetText(t.ok_cyrillic);
  Button2.SetText(t.cancel);
  SetDefaultButton(&Button1);
  SetCancelButton(&Button2);
  TreePanel.SetWidth(185);
  TreePanel.SetAlign(win::Align::Left);
  ShellTreeView.SetAlign(win::Align::Client);
  ShellTreeView.SetPopupMenu(&PopupMenu1);
  Splitter1.SetAlign(win::Align::Left);
  PageControl1.SetAlign(win::Align::Client);

  Page1 = PageControl1.AddPage(t.page_folders);
  Page2 = PageControl1.AddPage(t.page_more);
  Panel9 = Own<win::Panel>(Page1);
  Panel9->SetHeight(52);
  Panel9->SetAlign(win::Align::Bottom);
  CheckListBox1 = Own<win::CheckListBox>(Page1);
  CheckListBox1->SetAlign(win::Align::Client);
  CheckListBox1->SetPopupMenu(&PopupMenu2);
  cSubdir = Own<win::CheckBox>(Panel9, 4, 4, 250, 17, t.subdir);
  Label2 = Own<win::Label>(Panel9, 4, 28, t.file_types);
  ComboBox1 = Own<win::ComboBox>(Panel9, 10);
  ComboBox1->SetBounds(80, 25, 200, 200);

  Panel10 = Own<win::Panel>(Page2);
  Panel10->SetBounds(0, 0, 320, 250);
  Label1 = Own<win::Label>(Panel10, 8, 6, t.sizes_kb);
  cSize2 = Own<win::CheckBox>(Panel10, 8, 26, 45, 17, t.min);
  Edit2 = Own<win::FilteredEdit>(Panel10, 56, 24, 70, 21, 6);
  cSize = Own<win::CheckBox>(Panel10, 150, 26, 45, 17, t.max);
  Edit1 = Own<win::FilteredEdit>(Panel10, 198, 24, 70, 21, 6);
  cDate = Own<win::CheckBox>(Panel10, 8, 58, 200, 17, t.file_date);
  RadioButton2 = Own<win::RadioButton>(Panel10, 24, 80, 100, 17, t.last_days, true);
  SpinD = Own<win::SpinEdit>(Panel10, 128, 78, 60, 21, 1, 365);
  LabelDays = Own<win::Label>(Panel10, 194, 81, t.days);
  RadioButton1 = Own<win::RadioButton>(Panel10, 24, 106, 100, 17, t.between);
  DateTimePicker1 = Own<win::DatePicker>(Panel10, 128, 104, 90, 21);
  DateTimePicker2 = Own<win::DatePicker>(Panel10, 222, 104, 90, 21);
  cNoFind = Own<win::CheckBox>(Panel10, 8, 138, 200, 17, t.no_find);
  mnofind = Own<win::EditMemo>(Panel10, 8, 158, 304, 70);

  // Both size fields let through only the keys AcceptsSizeKey allows.
  for (win::FilteredEdit* e : {Edit1, Edit2}) e->AcceptKey = [](int ch) { return AcceptsSizeKey(ch); };
  Button1.OnClick = [this] { Button1Click(); };
  Button2.OnClick = [this] { Button2Click(); };
  cSubdir->OnClick = [this] { checks(); };
  CheckListBox1->OnClickCheck = [this](int) { checks(); };
  for (win::CheckBox* c : {cSize, cSize2, cNoFind}) c->OnClick = [this] { cSizeClick(); };
  cDate->OnClick = [this] { RadioButton2Click(); };
  RadioButton1->OnClick = [this] { RadioButton2Click(); };
  RadioButton2->OnClick = [this] { RadioButton2Click(); };
  DateTimePicker1->OnChange = [this] { DateTimePicker1Change(); };
  DateTimePicker2->OnChange = [this] { DateTimePicker2Change(); };
  Splitter1.OnMoved = [this] { FormResize(); };

  mAdd = PopupMenu1.AddItem(t.add);
  PopupMenu1.AddSeparator();
  mUpdat = PopupMenu1.AddItem(t.refresh);
  mAdd->OnClick = [this] { mAddClick(); };
  mUpdat->OnClick = [this] { mUpdatClick(); };
  PopupMenu1.OnPopup = [this] { PopupMenu1Popup(); };
  mDel = PopupMenu2.AddItem(t.remove);
  mDel->OnClick = [this] { mDelClick(); };
  PopupMenu2.OnPopup = [this] { PopupMenu2Popup(); };

  // The window is subclassed with id 1 and `this` as its data, so DragProc can reach the dialog;
  // the destructor removes the same id.
  ShellTreeView.OnBeginDrag = [this] { BeginDrag(FolderDrag::FromTree); };
  CheckListBox1->OnBeginDrag = [this] { BeginDrag(FolderDrag::FromList); };
  ::SetWindowSubclass(Handle(), DragProc, 1, reinterpret_cast<DWORD_PTR>(this));

  OnResize = [this] { FormResize(); };
  OnShow = [this] { FormShow(); };
  Realign();
  // FormCreate comes last because SetData ends in cSizeClick and RadioButton2Click, which read
  // every control through Data().
  FormCreate();
}

// The subclass goes first, so DragProc never runs with a dangling `this`. owned_ is emptied from
// the back, so controls made after their parent panels are destroyed before those panels.
TLorvexSelDir::~TLorvexSelDir() {
  ::RemoveWindowSubclass(Handle(), DragProc, 1);
  while (!owned_.empty()) owned_.pop_back();
}

void TLorvexSelDir::FormCreate() {
  IniSettingsStore store(settings_path_);
  FolderDialogSettings data = ReadFolderDialogSettings(store, os::LocalToday());
  // The built-in masks are used only when the loaded settings have none and
  // ReadSection("MaskList") also returns nothing.
  if (data.Masks.empty() && store.ReadSection("MaskList").empty()) data.Masks = DlgTexts().initial_masks;
  SetData(data);
}

void TLorvexSelDir::FormShow() { PageControl1.SetActivePage(0); }

void TLorvexSelDir::FormResize() {
  // The buttons keep to the right edge: at a client width of 520, Button2 sits at 437 and Button1
  // at 354. The combo box is never narrower than 40 px.
  const int right = Panel11.ClientWidth();
  Button2.SetLeft(right - 83);
  Button1.SetLeft(right - 83 - 83);
  ComboBox1->SetWidth(std::max(40, Panel9->ClientWidth() - 84));
  const int page_width = Page2->ClientWidth();
  // Panel10 is centred when the page is wider than it (page 400, panel 320 gives left 40);
  // otherwise it sits at 0.
  Panel10->SetLeft(page_width > Panel10->Width() ? (page_width - Panel10->Width()) / 2 : 0);
}

std::vector<FolderEntry> TLorvexSelDir::Folders() const {
  std::vector<FolderEntry> folders;
  for (int i = 0; i < CheckListBox1->Count(); ++i)
    folders.push_back({CheckListBox1->Checked(i), CheckListBox1->Item(i)});
  return folders;
}

void TLorvexSelDir::SetFolders(std::vector<FolderEntry> folders) {
  SortFolders(folders);
  std::vector<std::pair<bool, std::string>> items;
  for (const FolderEntry& f : folders) items.emplace_back(f.Ticked, f.Path);
  CheckListBox1->SetItems(items);
}

FolderDialogSettings TLorvexSelDir::Data() const {
  FolderDialogSettings s;
  s.maxFileSize = SizeFieldValue(Edit1->Text());
  s.minFileSize = SizeFieldValue(Edit2->Text());
  s.ext = ComboBox1->Text();
  s.SubDir = cSubdir->Checked();
  s.MaxSize = cSize->Checked();
  s.MinSize = cSize2->Checked();
  s.FileDate = cDate->Checked();
  s.FileDateP = RadioButton1->Checked();
  s.FDate0 = SpinD->Value();
  s.FDate1 = DateTimePicker1->Value();
  s.FDate2 = DateTimePicker2->Value();
  s.Filter = cNoFind->Checked();
  s.NoFind = mnofind->Text();
  s.Folders = Folders();
  s.Masks = masks_;
  return s;
}

void TLorvexSelDir::SetData(const FolderDialogSettings& s) {
  // A limit out of range in an edited file shows as the nearest one the field holds.
  Edit1->SetText(std::to_string(SizeFieldValue(std::to_string(s.maxFileSize))));
  Edit2->SetText(std::to_string(SizeFieldValue(std::to_string(s.minFileSize))));
  cSubdir->SetChecked(s.SubDir);
  cSize->SetChecked(s.MaxSize);
  cSize2->SetChecked(s.MinSize);
  cDate->SetChecked(s.FileDate);
  RadioButton1->SetChecked(s.FileDateP);
  RadioButton2->SetChecked(!s.FileDateP);
  SpinD->SetValue(s.FDate0);
  DateTimePicker1->SetValue(s.FDate1);
  DateTimePicker2->SetValue(s.FDate2);
  cNoFind->SetChecked(s.Filter);
  mnofind->SetText(s.NoFind);
  SetFolders(s.Folders);
  masks_ = s.Masks;
  ComboBox1->SetItems(masks_);
  // An empty saved extension shows the first mask instead, when there is one.
  ComboBox1->SetText(s.ext.empty() && !masks_.empty() ? masks_.front() : s.ext);
  cSizeClick();
  RadioButton2Click();
}

void TLorvexSelDir::cSizeClick() {
  // Enabling is worked out from the whole current state, and each edit's window colour follows the
  // same flag as its enabled state.
  const FolderDialogEnabling e = FolderEnabling(Data());
  Edit1->SetEnabled(e.MaxField);
  Edit1->SetWindowColor(e.MaxField);
  Edit2->SetEnabled(e.MinField);
  Edit2->SetWindowColor(e.MinField);
  mnofind->SetEnabled(e.NoFindMemo);
  mnofind->SetWindowColor(e.NoFindMemo);
}

void TLorvexSelDir::RadioButton2Click() {
  const FolderDialogEnabling e = FolderEnabling(Data());
  RadioButton1->SetEnabled(e.Radios);
  RadioButton2->SetEnabled(e.Radios);
  DateTimePicker1->SetEnabled(e.Pickers);
  DateTimePicker2->SetEnabled(e.Pickers);
  SpinD->SetEnabled(e.Spin);
}

// Each picker's value is set to DayStart of the first date and DayEnd of the second.
void TLorvexSelDir::DateTimePicker1Change() { DateTimePicker1->SetValue(DayStart(DateTimePicker1->Value())); }
void TLorvexSelDir::DateTimePicker2Change() { DateTimePicker2->SetValue(DayEnd(DateTimePicker2->Value())); }

// UntickOverlaps recomputes the ticks using the subfolder setting. Only items whose tick differs
// are written back to the list.
void TLorvexSelDir::checks() {
  std::vector<FolderEntry> folders = Folders();
  UntickOverlaps(folders, cSubdir->Checked());
  for (std::size_t i = 0; i < folders.size(); ++i)
    if (CheckListBox1->Checked(static_cast<int>(i)) != folders[i].Ticked)
      CheckListBox1->SetChecked(static_cast<int>(i), folders[i].Ticked);
}

void TLorvexSelDir::mAddClick() {
  std::vector<FolderEntry> folders = Folders();
  const int at = AddFolder(folders, ShellTreeView.SelectedPath(), cSubdir->Checked());
  // A negative index from AddFolder means nothing was added, and the list is left as it is.
  if (at < 0) return;
  SetFolders(folders);
  CheckListBox1->SetSelected(at);
}

void TLorvexSelDir::mDelClick() {
  std::vector<FolderEntry> folders = Folders();
  const int selected = CheckListBox1->Selected();
  // With no selected item there is nothing to delete, so DeleteFolder is not called. The item at
  // `next` is selected after the list is rebuilt.
  if (selected < 0) return;
  const int next = DeleteFolder(folders, selected);
  SetFolders(folders);
  CheckListBox1->SetSelected(next);
}

void TLorvexSelDir::mUpdatClick() { ShellTreeView.Refresh(); }

void TLorvexSelDir::PopupMenu1Popup() {
  // Add is enabled only for a tree path containing a backslash.
  mAdd->SetEnabled(ShellTreeView.SelectedPath().find('\\') != std::string::npos);
}

void TLorvexSelDir::PopupMenu2Popup() { mDel->SetEnabled(CheckListBox1->Selected() >= 0); }

namespace {

// Returns true when `target` is `control` itself or any window below it in the parent chain.
bool Within(HWND target, HWND control) {
  for (HWND h = target; h; h = ::GetParent(h))
    if (h == control) return true;
  return false;
}

// The program's screen cursor for the drag under way (DragCursorName).
HCURSOR DragCursor(FolderDrag drag, bool accepted) {
  const char* name = DragCursorName(drag);
  // A refused drop, or a drag with no cursor name, shows the system "no" cursor. A named cursor
  // missing from the module's resources falls back to the arrow.
  if (!accepted || !name) return ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_NO));
  HCURSOR c = ::LoadCursorA(::GetModuleHandleA(nullptr), name);
  return c ? c : ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
}

}  // namespace

void TLorvexSelDir::BeginDrag(FolderDrag from) {
  // Capture sends the mouse messages to the form even over child controls, so DragProc sees the
  // move and the release.
  drag_ = from;
  ::SetCapture(Handle());
}

bool TLorvexSelDir::AcceptsDropOn(HWND target) const {
  // The rule checked depends on the window under the mouse: list targets test the tree's selected
  // path, and tree targets test the list's selection.
  if (Within(target, CheckListBox1->Handle())) return ListAcceptsDrop(drag_, ShellTreeView.SelectedPath());
  if (Within(target, ShellTreeView.Handle())) return TreeAcceptsDrop(drag_, CheckListBox1->Selected());
  return false;
}

void TLorvexSelDir::DropOn(HWND target) {
  const bool accepted = AcceptsDropOn(target);
  // The drag kind is copied before drag_ is cleared. Releasing capture then sends
  // WM_CAPTURECHANGED, which finds no drag under way. A tree drag accepted on the list adds the
  // tree's folder; a list drag accepted on the tree deletes the selected entry.
  const FolderDrag from = drag_;
  drag_ = FolderDrag::None;
  if (::GetCapture() == Handle()) ::ReleaseCapture();
  if (!accepted) return;
  if (from == FolderDrag::FromTree) mAddClick();
  else mDelClick();
}

LRESULT CALLBACK TLorvexSelDir::DragProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                         DWORD_PTR data) {
  auto* self = reinterpret_cast<TLorvexSelDir*>(data);
  if (self->drag_ != FolderDrag::None) {
    // GetCursorPos gives screen coordinates, which WindowFromPoint needs; lparam would give client
    // coordinates.
    POINT pt;
    ::GetCursorPos(&pt);
    switch (msg) {
      case WM_MOUSEMOVE:
        ::SetCursor(DragCursor(self->drag_, self->AcceptsDropOn(::WindowFromPoint(pt))));
        // Drag moves are consumed here and never reach the default handling.
        return 0;
      case WM_LBUTTONUP:
        self->DropOn(::WindowFromPoint(pt));
        return 0;
      // Losing capture any other way ends the drag without a drop, and the message still goes on
      // to default processing.
      case WM_CAPTURECHANGED:
        self->drag_ = FolderDrag::None;
        break;
      default:
        break;
    }
  }
  return ::DefSubclassProc(hwnd, msg, wparam, lparam);
}

void TLorvexSelDir::Button1Click() {
  FolderDialogSettings data = Data();
  // ConfirmFolderDialog may change the values. SetData shows the changed values even when the
  // write then fails.
  ConfirmFolderDialog(data);
  SetData(data);
  IniSettingsStore store(settings_path_);
  if (!WriteFolderDialogSettings(store, data)) {
    // On a failed write, the system text for GetLastError is shown together with the settings
    // path. The dialog then stays open.
    char message[512] = {};
    ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ::GetLastError(), 0,
                     message, sizeof message, nullptr);
    win::MessageBoxText(Handle(), std::string(message) + "\r\n" + settings_path_, win::Application::Title(),
                        MB_OK | MB_ICONERROR);
    return;
  }
  EndModal(IDOK);
}

void TLorvexSelDir::Button2Click() { EndModal(IDCANCEL); }

}  // namespace dialogs
