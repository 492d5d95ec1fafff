/*
 * Finds the temporary folder from TMPDIR, falling back to /tmp.
 */
#include <cstdlib>

#include "os/path.h"
#include "os/temp_folder.h"

namespace os {

std::string TempFolder() {
  const char* tmpdir = std::getenv("TMPDIR");
  // An empty TMPDIR is treated like an unset one.
  std::string folder = (tmpdir && *tmpdir) ? tmpdir : "/tmp";
  return WithTrailingSeparator(folder);
}

}  // namespace os
