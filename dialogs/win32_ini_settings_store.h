// Lorvex's and Varnel's settings in an INI file. A file in Windows-1251 goes
// through the system's profile functions, exactly as they write it; a value
// Windows-1251 cannot carry (a folder named with such letters) turns the file
// into UTF-8 behind a byte order mark, which is then read and written here
// (IniDocument), and goes back to Windows-1251 once every value fits again.
#pragma once

#include "dialogs/ini_document.h"
#include "dialogs/settings_store.h"
#include "win/ini_file.h"

namespace dialogs {

class IniSettingsStore final : public SettingsStore {
 public:
  explicit IniSettingsStore(const std::string& path) : path_(path), ini_(path) {}
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& default_value) override;
  bool WriteString(const std::string& section, const std::string& key, const std::string& value) override;
  std::vector<std::pair<std::string, std::string>> ReadSection(const std::string& section) override;
  bool EraseSection(const std::string& section) override;
  std::string ReadPath(const std::string& section, const std::string& key,
                       const std::string& default_value) override;
  bool WritePath(const std::string& section, const std::string& key, const std::string& path) override;
  std::vector<std::pair<std::string, std::string>> ReadPathSection(const std::string& section) override;

 private:
  // The file in memory when it is UTF-8 (byte order mark), else false.
  bool LoadUtf8(IniDocument& doc) const;
  bool Save(const IniDocument& doc);
  // A value goes in as UTF-8; `fits` says the profile functions can carry it.
  bool WriteUtf8(const std::string& section, const std::string& key, const std::string& utf8, bool fits);
  std::vector<std::pair<std::string, std::string>> SectionUtf8(const std::string& section) const;

  std::string path_;
  win::IniFile ini_;
};

}  // namespace dialogs
