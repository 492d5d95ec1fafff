#include "mainwindow/delete_dir.h"

#include <vector>

#include "os/dir_listing.h"
#include "os/fs_write.h"
#include "os/path.h"
#include "os/path_ops.h"
#include "os/temp_folder.h"

namespace mainwindow {

namespace {

// `inner` lies strictly below `outer` (both real paths).
bool StrictlyBelow(const std::string& outer, const std::string& inner) {
  std::string base = outer;
  if (base.empty()) return false;
  if (!os::IsSeparator(base.back())) base += os::kPathSeparator;
  return inner.size() > base.size() && os::SameRealPath(inner.substr(0, base.size() - 1), outer) &&
         os::IsSeparator(inner[base.size() - 1]);
}

// Empties `folder`, whose real path `real` is known to lie below `root`.
void EmptyFolder(const std::string& root, const std::string& folder, const std::string& real) {
  std::vector<os::DirEntry> entries;
  {
    os::DirListing listing;
    os::DirEntry entry;
    if (listing.Open(folder, entry) != os::ListingStart::Ok) return;
    do {
      if (entry.Name != "." && entry.Name != "..") entries.push_back(entry);
    } while (listing.Next(entry));
  }
  const std::string base = os::WithTrailingSeparator(folder);
  for (const os::DirEntry& e : entries) {
    const std::string path = base + e.Name;
    const std::string expected = real + os::kPathSeparator + e.Name;
    if ((e.Attributes & os::DirEntry::kLink) || os::IsLinkPath(path)) {
      os::RemoveLinkPath(path);
      continue;
    }
    std::string entry_real;
    // An entry that resolves elsewhere leads out through a link the listing
    // did not show as one (Wine shows links to files as plain files).
    if (!os::RealPathOf(path, entry_real) || !os::SameRealPath(entry_real, expected) ||
        !StrictlyBelow(root, entry_real))
      continue;
    if (e.IsDirectory()) {
      EmptyFolder(root, path, entry_real);
      os::RemoveEmptyFolderAt(path);
    } else {
      os::SetAttributes(path, os::kAttrNormal);
      os::DeleteFileAt(path);
    }
  }
}

}  // namespace

bool DeleteDir(const std::string& folder, const std::string& temp_folder) {
  std::string root, real;
  if (folder.empty() || !os::RealPathOf(temp_folder, root)) return false;
  std::string trimmed = folder;
  while (trimmed.size() > 1 && os::IsSeparator(trimmed.back())) trimmed.pop_back();
  if (os::IsLinkPath(trimmed) || !os::RealPathOf(trimmed, real) || !StrictlyBelow(root, real) ||
      !os::IsDirectory(trimmed))
    return false;
  EmptyFolder(root, trimmed, real);
  os::RemoveEmptyFolderAt(trimmed);
  return true;
}

bool DeleteDir(const std::string& folder) { return DeleteDir(folder, os::TempFolder()); }

}  // namespace mainwindow
