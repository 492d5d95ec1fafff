#include "os/new_folder.h"

namespace os {

namespace {

std::string CutName(const std::string& name) {
  if (name.size() <= kNewFolderNameMax) return name;
  std::size_t end = kNewFolderNameMax;
  // Back off the continuation bytes of a UTF-8 sequence cut in two.
  for (int i = 0; i < 3 && end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80; ++i) --end;
  return name.substr(0, end);
}

}  // namespace

std::string MakeNewFolder(const std::string& parent, const std::string& name) {
  const std::string stem = parent + CutName(name.empty() ? std::string("$") : name);
  constexpr int kTries = 1000;
  for (int i = 0; i < kTries; ++i) {
    const std::string path = stem + (i < 8 ? std::string(static_cast<std::size_t>(i), '$') : "$" + std::to_string(i));
    if (CreateNewFolder(path)) return path;
  }
  return std::string();
}

}  // namespace os
