// An INI file through the system's profile functions; every call opens and
// closes the file, nothing stays open.
#pragma once

#include <string>

namespace win {

class IniFile {
 public:
  explicit IniFile(std::string path) : path_(std::move(path)) {}
  const std::string& Path() const { return path_; }
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& default_value) const;
  // False when the value could not be written.
  bool WriteString(const std::string& section, const std::string& key, const std::string& value);

 private:
  std::string path_;
};

}  // namespace win
