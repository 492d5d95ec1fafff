/*
 * Walks one folder depth-first, sending each file to the host. The host is checked for a stop
 * before each entry and pumps messages around each file.
 */
#include "finder/folder_walk.h"

#include "os/path.h"

namespace finder {

void ScanFolder(WalkHost& host, std::string folder, bool recurse) {
  if (host.IsStopped() || folder.empty()) return;
  folder = os::WithTrailingSeparator(std::move(folder));
  std::unique_ptr<FolderEnumeration> entries = host.OpenFolder(folder);
  if (!entries) return;
  FolderEntry entry;
  while (entries->Next(entry)) {
    // Pumping before the stop check lets a click on the stop button take effect before this entry
    // is handled.
    host.ProcessMessages();
    if (host.IsStopped()) break;
    if (entry.name == "." || entry.name == "..") continue;
    if (entry.is_folder) {
      if (entry.name == "RECYCLED" && entry.is_system) continue;
      if (recurse) ScanFolder(host, folder + entry.name, recurse);
      continue;
    }
    host.ExamineFile(folder + entry.name);
    host.ProcessMessages();
  }
}

}  // namespace finder
