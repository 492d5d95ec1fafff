/*
 * Writes bytes through an OutputFile created from the path's folder and name. A failed write or
 * close discards the file and returns false; otherwise the result of Commit is returned.
 */
#include "os/fs_write.h"
#include "os/path.h"

namespace os {

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  OutputFile out;
  if (!out.Create(FolderOf(path), NameOf(path))) return false;
  bool ok = out.Write(bytes.data(), bytes.size()) == WriteResult::kOk;
  // Close runs even after a failed write, so the file is always closed before Discard or Commit.
  ok = out.Close() && ok;
  if (!ok) {
    out.Discard();
    return false;
  }
  return out.Commit();
}

}  // namespace os
