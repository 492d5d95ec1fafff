// A folder of the caller's own: made new, never an existing one reused.
#pragma once

#include <cstddef>
#include <string>

namespace os {

// Creates the folder `path` only when nothing of that name exists (a file, a
// folder or a link all fail it), readable by its owner only where the
// platform has owners. True when this call made it.
bool CreateNewFolder(const std::string& path);

// The longest folder name MakeNewFolder uses; longer names are cut.
inline constexpr std::size_t kNewFolderNameMax = 200;

// Makes a new folder below `parent` (which ends in a separator) named `name`,
// or, where that exists, `name` with "$" marks added, as mkdtemp does: the
// folder returned was created by this call, so nothing planted beforehand
// (a link to elsewhere, another user's folder) can stand in for it. A name
// longer than kNewFolderNameMax bytes is cut (never inside a UTF-8
// sequence), so the marks never make a name the file system refuses. Returns
// the folder without a trailing separator; empty when none could be made.
std::string MakeNewFolder(const std::string& parent, const std::string& name);

// The names MakeNewFolder tries, in order: attempt 0 .. kNewFolderTries - 1.
inline constexpr int kNewFolderTries = 1000;
std::string NewFolderCandidate(const std::string& parent, const std::string& name, int attempt);

}  // namespace os
