// An INI file through the system's profile functions (the wide ones: the
// file's name may hold any letter); every call opens and closes the file,
// nothing stays open. The file keeps the system's code page, as the profile
// functions write it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace win {

class IniFile {
 public:
  // `path` in os/'s path form.
  explicit IniFile(std::string path) : path_(std::move(path)) {}
  const std::string& Path() const { return path_; }
  std::wstring ReadString(const std::wstring& section, const std::wstring& key,
                          const std::wstring& default_value) const;
  // False when the value could not be written.
  bool WriteString(const std::wstring& section, const std::wstring& key, const std::wstring& value);
  // Every "key=value" line of a section in the file's order.
  std::vector<std::pair<std::wstring, std::wstring>> ReadSection(const std::wstring& section) const;
  // Removes the section with all its keys; false when the file could not be written.
  bool EraseSection(const std::wstring& section);

 private:
  std::string path_;
};

}  // namespace win
