#include "os/delete_tree.h"

#include "os/dir_listing.h"
#include "os/fs_write.h"
#include "os/path.h"
#include "os/temp_folder.h"

namespace os {
namespace {

// True when `inner` lies strictly below `outer` (both resolved, no trailing
// separator).
bool StrictlyBelow(const std::string& outer, const std::string& inner) {
  if (inner.size() <= outer.size() + 1) return false;
  if (!IsSeparator(inner[outer.size()])) return false;
  return SameResolvedPath(outer, inner.substr(0, outer.size()));
}

bool IsDot(const std::string& name) { return name == "." || name == ".."; }

// Deletes what `folder` holds; `resolved` is the folder's own resolved path,
// already known to lie below `root`.
void DeleteContents(const std::string& root, const std::string& folder, const std::string& resolved,
                    const std::function<bool()>& go_on, TreeDeletion& result) {
  std::vector<DirEntry> entries;
  {
    DirListing listing;
    DirEntry entry;
    if (listing.Open(folder, entry) != ListingStart::Ok) return;
    do {
      if (!IsDot(entry.Name)) entries.push_back(entry);
    } while (listing.Next(entry));
  }
  const std::string base = WithTrailingSeparator(folder);
  for (const DirEntry& e : entries) {
    if (go_on && !go_on()) result.Interrupted = true;
    if (result.Interrupted) return;
    const std::string path = base + e.Name;
    if (e.Attributes & DirEntry::kLink) {
      RemoveLinkEntry(path);
      continue;
    }
    if (!e.IsDirectory()) {
      if (FileIsItself(path, resolved + kPathSeparator + e.Name)) DeleteFileForced(path);
      continue;
    }
    // The entry must still be the plain subfolder it was listed as: its
    // resolved path is this folder's plus its name, below the root.
    std::string sub_resolved;
    if (!ResolvePath(path, sub_resolved) || !StrictlyBelow(resolved, sub_resolved) ||
        !StrictlyBelow(root, sub_resolved) || !PrepareFolderForDeletion(path)) {
      result.Undeleted.push_back(path);
      continue;
    }
    DeleteContents(root, path, sub_resolved, go_on, result);
    if (result.Interrupted) return;
    if (!RemoveEmptyFolder(path)) result.Undeleted.push_back(path);
  }
}

}  // namespace

TreeDeletion DeleteTreeWithin(const std::string& root, const std::string& folder,
                              const std::function<bool()>& go_on) {
  TreeDeletion result;
  std::string resolved_root, resolved;
  if (!ResolvePath(root, resolved_root) || IsLinkEntry(folder) || !ResolvePath(folder, resolved) ||
      !StrictlyBelow(resolved_root, resolved) || !PrepareFolderForDeletion(folder)) {
    result.Refused = true;
    return result;
  }
  DeleteContents(resolved_root, folder, resolved, go_on, result);
  if (!result.Interrupted && !RemoveEmptyFolder(folder)) result.Undeleted.push_back(folder);
  return result;
}

TreeDeletion DeleteTempTree(const std::string& folder) { return DeleteTreeWithin(TempFolder(), folder); }

std::vector<std::string> LeftBehind(const TreeDeletion& deletion, const std::string& folder) {
  if (deletion.Refused) return PathExists(folder) ? std::vector<std::string>{folder} : std::vector<std::string>{};
  return deletion.Undeleted;
}

}  // namespace os
