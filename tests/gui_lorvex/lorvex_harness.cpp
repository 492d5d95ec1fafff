#include "lorvex_harness.h"

#include <commctrl.h>

#include "text/cp1251_utf8.h"
#include "win/file_dialog.h"
#include "win/message_box.h"

namespace lorvex_test {

std::string W(const char* utf8) { return text::Utf8ToCp1251(utf8); }

namespace {

void DeleteTree(const std::string& folder) {
  WIN32_FIND_DATAA data;
  HANDLE h = ::FindFirstFileA((folder + "*").c_str(), &data);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::string name = data.cFileName;
      if (name == "." || name == "..") continue;
      std::string path = folder + name;
      ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        DeleteTree(path + "\\");
      else
        ::DeleteFileA(path.c_str());
    } while (::FindNextFileA(h, &data));
    ::FindClose(h);
  }
  ::RemoveDirectoryA(folder.c_str());
}

}  // namespace

ScratchFolder::ScratchFolder(const std::string& name) {
  char temp[MAX_PATH];
  ::GetTempPathA(MAX_PATH, temp);
  path_ = std::string(temp) + "lorvex-test-" + name + "-" +
          std::to_string(::GetCurrentProcessId()) + "\\";
  DeleteTree(path_);
  ::CreateDirectoryA(path_.c_str(), nullptr);
}

ScratchFolder::~ScratchFolder() { DeleteTree(path_); }

std::string ScratchFolder::MakeFolder(const std::string& relative) {
  std::string path = path_ + relative;
  ::CreateDirectoryA(path.c_str(), nullptr);
  return path + "\\";
}

std::string ScratchFolder::WriteFile(const std::string& relative, const std::string& bytes) {
  std::string path = path_ + relative;
  HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  if (h != INVALID_HANDLE_VALUE) {
    ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(h);
  }
  return path;
}

std::string ReadFile(const std::string& path) {
  std::string out;
  HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return out;
  char buffer[4096];
  DWORD got = 0;
  while (::ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0) out.append(buffer, got);
  ::CloseHandle(h);
  return out;
}

HookedDialogs::HookedDialogs() {
  win::SetMessageBoxHook([this](const std::string& text, const std::string&, UINT) {
    messages.push_back(text);
    return IDOK;
  });
  win::SetFileDialogHook([this](const win::FileDialogRequest& request) {
    if (request.save) dialog_names.push_back(request.file_name);
    return file_answer;
  });
}

HookedDialogs::~HookedDialogs() {
  win::SetMessageBoxHook(nullptr);
  win::SetFileDialogHook(nullptr);
}

std::string WindowText(HWND hwnd) {
  char buffer[1024] = {};
  ::GetWindowTextA(hwnd, buffer, sizeof buffer);
  return buffer;
}

std::string StatusText(const mainwindow::TLorvexF1& form, int panel) {
  return form.StatusBar1.PanelText(panel);
}

std::string CellText(HWND list_view, int row, int column) {
  char buffer[1024] = {};
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = buffer;
  item.cchTextMax = sizeof buffer;
  ::SendMessageA(list_view, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
  return buffer;
}

std::vector<std::vector<std::string>> ReadRows(HWND list_view) {
  std::vector<std::vector<std::string>> rows;
  int count = static_cast<int>(::SendMessageA(list_view, LVM_GETITEMCOUNT, 0, 0));
  for (int r = 0; r < count; ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < 5; ++c) row.push_back(CellText(list_view, r, c));
    rows.push_back(row);
  }
  return rows;
}

std::string IniPath(const ScratchFolder& folder) { return folder.Path() + "Lorvex.ini"; }

}  // namespace lorvex_test
