#include "win32_scratch_folder.h"

#include <windows.h>

namespace test_support {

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
  ::SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
  ::RemoveDirectoryA(folder.c_str());
}

}  // namespace

ScratchFolder::ScratchFolder(const std::string& name) {
  char temp[MAX_PATH];
  ::GetTempPathA(MAX_PATH, temp);
  path_ = std::string(temp) + "lv-test-" + name + "-" + std::to_string(::GetCurrentProcessId()) +
          "\\";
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
  if (h != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(h);
  }
  return path;
}

void ScratchFolder::CopyFixture(const std::string& fixture, const std::string& relative) {
  ::CopyFileA(fixture.c_str(), (path_ + relative).c_str(), FALSE);
}

}  // namespace test_support
