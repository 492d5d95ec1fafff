// Paths as they really are (links resolved), links themselves, and the few
// whole-file operations of the file commands: removing an empty folder,
// renaming, copying.
#pragma once

#include <string>

namespace os {

// The absolute path with "." and ".." and every link resolved, without a
// trailing separator (a root keeps its own); false when the path does not
// exist or cannot be resolved.
bool RealPathOf(const std::string& path, std::string& real);
// Whether two resolved paths are the same place (case-insensitive on Windows).
bool SameRealPath(const std::string& a, const std::string& b);
// A symbolic link, junction or other reparse point (the link itself, not followed).
bool IsLinkPath(const std::string& path);
// Removes a link itself, whether it leads to a file or a folder; never its target.
bool RemoveLinkPath(const std::string& path);
bool RemoveEmptyFolderAt(const std::string& path);
// Renames (moves within a volume) without replacing an existing target.
bool RenamePath(const std::string& from, const std::string& to);
// Copies a file, replacing the target.
bool CopyFileReplacing(const std::string& from, const std::string& to);

}  // namespace os
