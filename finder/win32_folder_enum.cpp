/*
 * Lists one folder's entries for the folder walk through the Windows find-file calls:
 * OpenFolderEnumeration starts the search and returns null when it cannot, and each Next hands out
 * the entry already fetched before reading the following one.
 */
#include <windows.h>

#include "finder/folder_walk.h"
#include "os/win32_long_path.h"

namespace finder {

namespace {

class FindFileEnumeration final : public FolderEnumeration {
 public:
  // The folder is joined to the mask with no separator, so it should end in a backslash:
  // "C:\Data\" gives "C:\Data\*".
  explicit FindFileEnumeration(const std::string& folder) {
    // Wide, so every name on the disk comes back exact (no 8.3 stand-ins),
    // and past 260 characters through the long form.
    handle_ = ::FindFirstFileW(os::WidePath(folder + "*").c_str(), &data_);
    // FindFirstFileW has already read the first entry, so an opened handle means one entry waits
    // for Next.
    pending_ = handle_ != INVALID_HANDLE_VALUE;
  }
  ~FindFileEnumeration() override {
    if (handle_ != INVALID_HANDLE_VALUE) ::FindClose(handle_);
  }
  bool Opened() const { return handle_ != INVALID_HANDLE_VALUE; }

  bool Next(FolderEntry& entry) override {
    if (!pending_) return false;
    entry.name = os::PathFromWide(data_.cFileName);
    entry.is_folder = (data_.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entry.is_system = (data_.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM) != 0;
    // Reads one entry ahead; a failing FindNextFileW, at the end or on an error, makes the next
    // call return false.
    pending_ = ::FindNextFileW(handle_, &data_) != FALSE;
    return true;
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW data_{};
  bool pending_ = false;
};

}  // namespace

std::unique_ptr<FolderEnumeration> OpenFolderEnumeration(const std::string& folder) {
  auto entries = std::make_unique<FindFileEnumeration>(folder);
  if (!entries->Opened()) return nullptr;
  return entries;
}

}  // namespace finder
