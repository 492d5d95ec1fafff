// Where Lorvex keeps its settings: an INI file in the program, a memory map
// in the tests. Values are Windows-1251 text, or paths (os/'s form) through
// the *Path calls, which a store may keep in another form; the typed readers
// below turn them into numbers the way the platform's INI component does.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace dialogs {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual std::string ReadString(const std::string& section, const std::string& key,
                                 const std::string& default_value) = 0;
  // False when the value could not be written.
  virtual bool WriteString(const std::string& section, const std::string& key,
                           const std::string& value) = 0;
  // Every key and value of a section, in the file's order.
  virtual std::vector<std::pair<std::string, std::string>> ReadSection(
      const std::string& section) = 0;
  virtual bool EraseSection(const std::string& section) = 0;
  // Values that are paths (a path in a value with other fields too). The
  // memory store keeps them as given.
  virtual std::string ReadPath(const std::string& section, const std::string& key,
                               const std::string& default_value) {
    return ReadString(section, key, default_value);
  }
  virtual bool WritePath(const std::string& section, const std::string& key, const std::string& path) {
    return WriteString(section, key, path);
  }
  virtual std::vector<std::pair<std::string, std::string>> ReadPathSection(const std::string& section) {
    return ReadSection(section);
  }

  // A decimal integer; `default_value` when missing or not a number.
  std::int64_t ReadInteger(const std::string& section, const std::string& key,
                           std::int64_t default_value);
  // Any non-zero integer is true.
  bool ReadBool(const std::string& section, const std::string& key, bool default_value);
  bool WriteInteger(const std::string& section, const std::string& key, std::int64_t value);
  bool WriteBool(const std::string& section, const std::string& key, bool value);
};

// The settings in memory: sections keep the order their keys were first
// written in, as an INI file does.
class MemorySettingsStore : public SettingsStore {
 public:
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& default_value) override;
  bool WriteString(const std::string& section, const std::string& key,
                   const std::string& value) override;
  std::vector<std::pair<std::string, std::string>> ReadSection(
      const std::string& section) override;
  bool EraseSection(const std::string& section) override;

  bool fail_writes = false;  // every write fails, as on a read-only file

 private:
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> sections_;
};

// A decimal integer with an optional sign; false when `text` is not one.
bool ParseInteger(const std::string& text, std::int64_t& value);

}  // namespace dialogs
