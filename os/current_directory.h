// Changing the process's current directory, and keeping it across a block.
#pragma once

#include <string>

#include "os/fs_write.h"

namespace os {

bool SetCurrentDirectoryTo(const std::string& path);

// Puts the current directory back to where it was when the guard was made.
class CurrentDirectoryGuard {
 public:
  CurrentDirectoryGuard() : saved_(CurrentDirectory()) {}
  ~CurrentDirectoryGuard() { SetCurrentDirectoryTo(saved_); }
  CurrentDirectoryGuard(const CurrentDirectoryGuard&) = delete;
  CurrentDirectoryGuard& operator=(const CurrentDirectoryGuard&) = delete;

 private:
  std::string saved_;
};

}  // namespace os
