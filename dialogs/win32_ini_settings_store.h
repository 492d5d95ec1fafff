// Lorvex's settings in an INI file, through the platform's profile functions.
#pragma once

#include "dialogs/settings_store.h"
#include "win/ini_file.h"

namespace dialogs {

class IniSettingsStore final : public SettingsStore {
 public:
  explicit IniSettingsStore(const std::string& path) : ini_(path) {}
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& default_value) override {
    return ini_.ReadString(section, key, default_value);
  }
  bool WriteString(const std::string& section, const std::string& key,
                   const std::string& value) override {
    return ini_.WriteString(section, key, value);
  }
  std::vector<std::pair<std::string, std::string>> ReadSection(
      const std::string& section) override {
    return ini_.ReadSection(section);
  }
  bool EraseSection(const std::string& section) override { return ini_.EraseSection(section); }

 private:
  win::IniFile ini_;
};

}  // namespace dialogs
