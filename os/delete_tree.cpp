/*
 * Deletes a folder tree only after checking that the folder resolves to a place strictly below the
 * confining root. The walk itself is left to the platform's DeleteCheckedTree.
 */
#include "os/delete_tree.h"

#include "os/fs_write.h"
#include "os/path.h"
#include "os/temp_folder.h"

namespace os {

bool PathStrictlyBelow(const std::string& outer, const std::string& inner) {
  // The inner path needs at least a separator and one more character beyond the outer one, so an
  // equal path is never below.
  if (inner.size() <= outer.size() + 1) return false;
  // Requiring a separator here keeps "/tmp/ab" from counting as below "/tmp/a".
  if (!IsSeparator(inner[outer.size()])) return false;
  return SameResolvedPath(outer, inner.substr(0, outer.size()));
}

TreeDeletion DeleteTreeWithin(const std::string& root, const std::string& folder,
                              const std::function<bool()>& go_on) {
  TreeDeletion result;
  std::string resolved_root, resolved;
  // The link test comes before resolving, because resolving would follow a link to its target.
  if (!ResolvePath(root, resolved_root) || IsLinkEntry(folder) || !ResolvePath(folder, resolved) ||
      !PathStrictlyBelow(resolved_root, resolved)) {
    result.Refused = true;
    return result;
  }
  DeleteCheckedTree(resolved_root, folder, resolved, go_on, result);
  return result;
}

TreeDeletion DeleteTempTree(const std::string& folder) { return DeleteTreeWithin(TempFolder(), folder); }

std::vector<std::string> LeftBehind(const TreeDeletion& deletion, const std::string& folder) {
  // A refused folder still on disk is the one thing left behind.
  if (deletion.Refused) return PathExists(folder) ? std::vector<std::string>{folder} : std::vector<std::string>{};
  return deletion.Undeleted;
}

}  // namespace os
