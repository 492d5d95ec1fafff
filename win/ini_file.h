// An INI file through the system's profile functions; every call opens and
// closes the file, nothing stays open.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace win {

class IniFile {
 public:
  explicit IniFile(std::string path) : path_(std::move(path)) {}
  const std::string& Path() const { return path_; }
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& default_value) const;
  // False when the value could not be written.
  bool WriteString(const std::string& section, const std::string& key, const std::string& value);
  // Every "key=value" line of a section in the file's order.
  std::vector<std::pair<std::string, std::string>> ReadSection(const std::string& section) const;
  // Removes the section with all its keys; false when the file could not be written.
  bool EraseSection(const std::string& section);

 private:
  std::string path_;
};

}  // namespace win
