/*
 * Wraps the confined tree deletion of os/ and reports only whether the folder was refused.
 */
#include "mainwindow/delete_dir.h"

#include "os/delete_tree.h"
#include "os/temp_folder.h"

namespace mainwindow {

bool DeleteDir(const std::string& folder, const std::string& temp_folder) {
  // An empty name is refused at once.
  if (folder.empty()) return false;
  return !os::DeleteTreeWithin(temp_folder, folder).Refused;
}

bool DeleteDir(const std::string& folder) { return DeleteDir(folder, os::TempFolder()); }

}  // namespace mainwindow
