/*
 * Keeps a scratch folder for Windows tests below the temporary folder, named per process. The
 * constructor deletes any leftover of the same name and makes the folder anew, and the destructor
 * deletes it again. The helpers build their paths by appending to path_, which ends in a
 * backslash. DeleteTree walks folders recursively with the wide Find calls, resetting attributes
 * first so read-only entries can be deleted.
 */
#include "win32_scratch_folder.h"

#include <windows.h>

#include "os/temp_folder.h"
#include "os/win32_long_path.h"

namespace test_support {

namespace {

// Paths are UTF-8, as everywhere in the programs; the calls are wide.
void DeleteTree(const std::string& folder) {
  WIN32_FIND_DATAW data;
  // folder must end in a backslash, so folder + "*" matches every entry inside it.
  HANDLE h = ::FindFirstFileW(os::WidePath(folder + "*").c_str(), &data);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = os::PathFromWide(data.cFileName);
      // Skipping the . and .. entries keeps the recursion from returning to the folder itself or
      // its parent.
      if (name == "." || name == "..") continue;
      const std::string path = folder + name;
      ::SetFileAttributesW(os::WidePath(path).c_str(), FILE_ATTRIBUTE_NORMAL);
      // Subfolders get a trailing backslash, as the recursive call requires.
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        DeleteTree(path + "\\");
      else
        ::DeleteFileW(os::WidePath(path).c_str());
    } while (::FindNextFileW(h, &data));
    ::FindClose(h);
  }
  ::SetFileAttributesW(os::WidePath(folder).c_str(), FILE_ATTRIBUTE_NORMAL);
  ::RemoveDirectoryW(os::WidePath(folder).c_str());
}

}  // namespace

ScratchFolder::ScratchFolder(const std::string& name) {
  // The process id keeps tests in parallel processes apart, and the trailing backslash lets
  // callers append names directly.
  path_ = os::TempFolder() + "lv-test-" + name + "-" + std::to_string(::GetCurrentProcessId()) + "\\";
  DeleteTree(path_);
  ::CreateDirectoryW(os::WidePath(path_).c_str(), nullptr);
}

ScratchFolder::~ScratchFolder() { DeleteTree(path_); }

std::string ScratchFolder::MakeFolder(const std::string& relative) {
  std::string path = path_ + relative;
  ::CreateDirectoryW(os::WidePath(path).c_str(), nullptr);
  // The backslash is appended even when the folder could not be made.
  return path + "\\";
}

std::string ScratchFolder::WriteFile(const std::string& relative, const std::string& bytes) {
  std::string path = path_ + relative;
  HANDLE h = ::CreateFileW(os::WidePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(h);
  }
  // The path is returned whether or not the write succeeded.
  return path;
}

// FALSE lets the copy overwrite an existing file.
void ScratchFolder::CopyFixture(const std::string& fixture, const std::string& relative) {
  ::CopyFileW(os::WidePath(fixture).c_str(), os::WidePath(path_ + relative).c_str(), FALSE);
}

}  // namespace test_support
