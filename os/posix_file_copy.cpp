/*
 * Copies one file with std::filesystem, overwriting any existing target.
 */
#include <filesystem>
#include <system_error>

#include "os/file_copy.h"

namespace os {

bool CopyFileReplacing(const std::string& from, const std::string& to) {
  std::error_code ec;
  // Succeeds only when copy_file reports a copy and sets no error code.
  return std::filesystem::copy_file(std::filesystem::path(from), std::filesystem::path(to),
                                    std::filesystem::copy_options::overwrite_existing, ec) &&
         !ec;
}

}  // namespace os
