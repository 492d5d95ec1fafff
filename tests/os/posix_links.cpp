/*
 * Makes symbolic links with POSIX symlink, ignoring the folder flag, and removes them with unlink.
 */
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tests/os/links.h"

bool MakeLink(const std::string& target, const std::string& at, bool, std::string& why) {
  if (::symlink(target.c_str(), at.c_str()) == 0) return true;
  // The reason is the text of errno from the failed symlink call.
  why = std::strerror(errno);
  return false;
}

// A link that is already absent counts as removed.
bool RemoveLink(const std::string& at) { return ::unlink(at.c_str()) == 0 || errno == ENOENT; }
