#include "tests/support/file_links.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace test_links {

#ifdef _WIN32
bool MakeSymlink(const std::string& target, const std::string& link, bool folder) {
  // 0x2: SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE (developer mode).
  const DWORD flags = (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0) | 0x2;
  if (!::CreateSymbolicLinkA(link.c_str(), target.c_str(), flags)) return false;
  // A link that does not lead to its target is no link for these tests.
  const DWORD a = ::GetFileAttributesA(link.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (!folder || (a & FILE_ATTRIBUTE_DIRECTORY));
}

bool MakeHardLink(const std::string& target, const std::string& link) {
  return ::CreateHardLinkA(link.c_str(), target.c_str(), nullptr) != 0;
}
#else
bool MakeSymlink(const std::string& target, const std::string& link, bool) {
  return ::symlink(target.c_str(), link.c_str()) == 0;
}

bool MakeHardLink(const std::string& target, const std::string& link) {
  return ::link(target.c_str(), link.c_str()) == 0;
}
#endif

}  // namespace test_links
