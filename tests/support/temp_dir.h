// A scratch folder that is removed with everything in it when the test ends.
#pragma once

#include <filesystem>
#include <string>

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Writes `bytes` to the relative path `name` (folders made as needed) and
  // returns the full path in the platform's narrow form.
  std::string Write(const std::string& name, const std::string& bytes) const;
  std::string Join(const std::string& name) const;

 private:
  std::filesystem::path path_;
};
