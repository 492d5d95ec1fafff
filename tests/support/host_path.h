// Paths between std::filesystem and the narrow form the os layer uses
// (UTF-8). On Windows these go through the wide form, so nothing depends on
// how the library reads a narrow path; elsewhere both forms are the same
// bytes.
#pragma once

#include <filesystem>
#include <string>

namespace host_path {

std::filesystem::path FromNarrow(const std::string& narrow);
std::string ToNarrow(const std::filesystem::path& path);
// A new folder name below the system temporary folder (os::TempFolder()),
// as a std::filesystem path.
std::filesystem::path TempBelow(const std::string& name);

}  // namespace host_path
