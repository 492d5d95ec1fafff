// Paths between std::filesystem and the narrow form the os layer uses. On
// Windows, std::filesystem (libstdc++) reads and writes narrow paths as
// UTF-8 while the os layer, the C runtime and the programs use the ANSI code
// page: a test that mixes them breaks as soon as a path holds Cyrillic
// letters (a Russian user's temporary folder). These convert through the
// ANSI code page there; elsewhere both forms are the same bytes.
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
