// Deleting a folder tree that must never reach outside a confining folder
// (the temporary folder the tree was made in).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace os {

struct TreeDeletion {
  // The folder was not touched: it does not resolve to a place strictly
  // below the confining folder (or either cannot be resolved).
  bool Refused = false;
  // Folders (the given one included) still there afterwards, full paths.
  std::vector<std::string> Undeleted;
  // The deletion was told to stop before it was through (see go_on below);
  // what is left has not been looked at, and Undeleted lists nothing of it.
  bool Interrupted = false;
};

// Deletes `folder` with everything in it, provided that the folder's resolved
// path (links, "." and ".." taken out) lies strictly below the resolved
// `root`. Nothing is reached by a path that could lead elsewhere: on POSIX
// every folder is opened relative to its parent's open handle without
// following a link and checked to be the very folder listed (device and
// inode); on Windows every subfolder is resolved again before it is entered
// and every file is opened, checked and deleted through its handle. Symbolic
// links, junctions and other reparse points met inside are removed as links
// and never followed. Read-only, hidden and system files lose those
// attributes first; a file that still cannot be deleted is left behind
// without a word (its folder then shows up in Undeleted).
// `go_on`, when given, is asked before every entry is dealt with; once it
// answers false the deletion stops where it is (Interrupted).
TreeDeletion DeleteTreeWithin(const std::string& root, const std::string& folder,
                              const std::function<bool()>& go_on = {});

// DeleteTreeWithin(TempFolder(), folder).
TreeDeletion DeleteTempTree(const std::string& folder);

// What a deletion of `folder` left standing, to be named to the user: the
// folder itself when it was refused and is still there, else Undeleted.
std::vector<std::string> LeftBehind(const TreeDeletion& deletion, const std::string& folder);

// True when the resolved path `inner` lies strictly below the resolved
// `outer` (neither with a trailing separator).
bool PathStrictlyBelow(const std::string& outer, const std::string& inner);

// --- the platform's side (posix_/win32_delete_tree.cpp) ---------------------
// Deletes the folder `folder`, whose resolved path `resolved` has been found
// strictly below the resolved `root`, with everything in it (the walk of
// DeleteTreeWithin). Refused when the folder is no longer the plain folder
// the checks saw.
void DeleteCheckedTree(const std::string& root, const std::string& folder, const std::string& resolved,
                       const std::function<bool()>& go_on, TreeDeletion& result);
// The absolute path with every link resolved, without a trailing separator;
// false when the path does not exist or cannot be resolved.
bool ResolvePath(const std::string& path, std::string& resolved);
// True for a symbolic link, junction or any other reparse point (not followed).
bool IsLinkEntry(const std::string& path);
// Removes a link itself (whether it points at a file or at a folder).
bool RemoveLinkEntry(const std::string& path);
// Clears read-only, hidden and system and deletes the file.
bool DeleteFileForced(const std::string& path);
bool RemoveEmptyFolder(const std::string& path);
// Whether two resolved paths name the same place (case-insensitive on Windows).
bool SameResolvedPath(const std::string& a, const std::string& b);

}  // namespace os
