/*
 * Helpers shared by the main-window tests: turning UTF-8 literals into Windows-1251 and path form,
 * reading files, recycling without a prompt, answering dialogs, and reading the window's controls.
 * HookedDialogs sets its hooks in the constructor and clears them in the destructor, so dialogs
 * are answered only while that object lives. ReadRows builds on CellText.
 */
#include "lorvex_harness.h"

#include <commctrl.h>
#include <shellapi.h>

#include "text/cp1251_utf8.h"
#include "text/path_text.h"
#include "win/file_dialog.h"
#include "win/message_box.h"
#include "os/win32_long_path.h"
#include "win/wide_text.h"

namespace lorvex_test {

std::string W(const char* utf8) { return text::Utf8ToCp1251(utf8); }
// P builds on W: the literal becomes Windows-1251 first, then path form.
std::string P(const char* utf8) { return text::PathFromText(W(utf8)); }

std::string ReadFile(const std::string& path) {
  std::string out;
  HANDLE h = ::CreateFileW(os::WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return out;
  // Reads in 4096-byte chunks until ReadFile fails or returns zero bytes at the end; a file that
  // cannot be opened gives an empty string.
  char buffer[4096];
  DWORD got = 0;
  while (::ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0) out.append(buffer, got);
  ::CloseHandle(h);
  return out;
}

bool RecycleWithoutAsking(HWND owner, const std::string& path) {
  // SHFileOperationW takes a list of names ended by an extra null, so the two nulls end both the
  // one name and the list.
  std::wstring from = os::PathToWide(path) + L'\0' + L'\0';
  SHFILEOPSTRUCTW op{};
  op.hwnd = owner;
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT;
  // Success needs a zero return and no aborted operation.
  return ::SHFileOperationW(&op) == 0 && !op.fAnyOperationsAborted;
}

HookedDialogs::HookedDialogs() {
  // Every box is answered IDOK; only its text is recorded.
  win::SetMessageBoxHook([this](const std::string& text, const std::string&, UINT) {
    messages.push_back(text);
    return IDOK;
  });
  // Names are recorded only for save dialogs, start folders for every dialog; file_answer comes
  // back as the chosen path, and the tests clear it to cancel.
  win::SetFileDialogHook([this](const win::FileDialogRequest& request) {
    if (request.save) dialog_names.push_back(request.file_name);
    dialog_folders.push_back(request.initial_dir);
    return file_answer;
  });
}

HookedDialogs::~HookedDialogs() {
  win::SetMessageBoxHook(nullptr);
  win::SetFileDialogHook(nullptr);
}

std::string WindowText(HWND hwnd) { return win::TextFromWide(win::WindowTextWide(hwnd)); }

std::string PathWindowText(HWND hwnd) { return os::PathFromWide(win::WindowTextWide(hwnd)); }

std::string StatusText(const mainwindow::TLorvexF1& form, int panel) {
  return form.StatusBar1.PanelText(panel);
}

std::string CellText(HWND list_view, int row, int column) {
  // Read wide, as the rows are given: every letter of a name comes back.
  wchar_t buffer[1024] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = buffer;
  // cchTextMax counts characters, not bytes: 2048 / 2 = 1024.
  item.cchTextMax = sizeof buffer / sizeof buffer[0];
  ::SendMessageW(list_view, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  return os::PathFromWide(buffer);
}

std::vector<std::vector<std::string>> ReadRows(HWND list_view) {
  std::vector<std::vector<std::string>> rows;
  int count = static_cast<int>(::SendMessageA(list_view, LVM_GETITEMCOUNT, 0, 0));
  for (int r = 0; r < count; ++r) {
    std::vector<std::string> row;
    // Five columns are read for every row the control reports.
    for (int c = 0; c < 5; ++c) row.push_back(CellText(list_view, r, c));
    rows.push_back(row);
  }
  return rows;
}

std::string IniPath(const ScratchFolder& folder) { return folder.Path() + "Lorvex.ini"; }

}  // namespace lorvex_test
