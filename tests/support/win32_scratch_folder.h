// A scratch folder below the system temporary folder for the window tests,
// deleted with everything in it (read-only files included).
#pragma once

#include <string>

namespace test_support {

class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Path() const { return path_; }  // ends in "\"
  // Makes a folder below it; returns its path with "\".
  std::string MakeFolder(const std::string& relative);
  // Writes a file below it; returns its path.
  std::string WriteFile(const std::string& relative, const std::string& bytes);
  void CopyFixture(const std::string& fixture, const std::string& relative);

 private:
  std::string path_;
};

}  // namespace test_support
