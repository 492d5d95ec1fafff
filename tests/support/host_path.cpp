/*
 * Converts paths between std::filesystem and the narrow UTF-8 form. On Windows it goes through the
 * wide form with the os helpers; elsewhere it passes the same bytes.
 */
#include "tests/support/host_path.h"

#ifdef _WIN32
#include "os/win32_long_path.h"
#endif

#include "os/temp_folder.h"

namespace host_path {

#ifdef _WIN32
std::filesystem::path FromNarrow(const std::string& narrow) { return std::filesystem::path(os::PathToWide(narrow)); }

std::string ToNarrow(const std::filesystem::path& path) { return os::PathFromWide(path.wstring()); }
#else
std::filesystem::path FromNarrow(const std::string& narrow) { return std::filesystem::path(narrow); }
std::string ToNarrow(const std::filesystem::path& path) { return path.string(); }
#endif

// Joins name to the system temporary folder. The folder itself is not created here.
std::filesystem::path TempBelow(const std::string& name) { return FromNarrow(os::TempFolder()) / name; }

}  // namespace host_path
