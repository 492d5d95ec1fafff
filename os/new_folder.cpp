/*
 * Makes a folder under a fresh name. Candidate names are tried in order, and only a folder
 * CreateNewFolder made itself is returned.
 */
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

std::string NewFolderCandidate(const std::string& parent, const std::string& name, int attempt) {
  // An empty name becomes "$".
  const std::string stem = parent + CutName(name.empty() ? std::string("$") : name);
  // Attempts 0 to 7 add that many "$" marks (3 gives "$$$"); later attempts add "$" and the
  // number, so 8 gives "$8" and 999 gives "$999".
  return stem + (attempt < 8 ? std::string(static_cast<std::size_t>(attempt), '$') : "$" + std::to_string(attempt));
}

std::string MakeNewFolder(const std::string& parent, const std::string& name) {
  for (int i = 0; i < kNewFolderTries; ++i) {
    const std::string path = NewFolderCandidate(parent, name, i);
    if (CreateNewFolder(path)) return path;
  }
  return std::string();
}

}  // namespace os
