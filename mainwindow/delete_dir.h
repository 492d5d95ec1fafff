// DeleteDir: deletes one of the temporary trees the program made (the
// viewer's "~" folders), and nothing outside the system temporary folder.
#pragma once

#include <string>

namespace mainwindow {

// Deletes `folder` and everything in it when its real path (".." and links
// resolved) lies strictly inside the real path of `temp_folder`, through the
// confined tree deletion of os/: a folder that is itself a link is refused;
// links met inside are removed as links and never followed; failures are
// ignored. Returns false when the folder was refused (nothing touched).
bool DeleteDir(const std::string& folder, const std::string& temp_folder);
// DeleteDir under the system temporary folder.
bool DeleteDir(const std::string& folder);

}  // namespace mainwindow
