/*
 * Turns text into numbers for SettingsStore's typed calls, which all go through the string calls a
 * subclass provides, and keeps an in-memory store whose sections are ordered key/value lists.
 * ReadBool rests on ReadInteger, which rests on ParseInteger, so a stored flag reads true for any
 * non-zero number and reads as its default for text.
 */
#include "dialogs/settings_store.h"

#include <cctype>
#include <limits>

namespace dialogs {

// Only spaces are trimmed at both ends, then one optional sign is taken: " -42 " gives -42, while
// a lone sign or "4 2" fails. `value` changes only on success.
bool ParseInteger(const std::string& text, std::int64_t& value) {
  std::size_t i = 0, n = text.size();
  while (i < n && text[i] == ' ') ++i;
  while (n > i && text[n - 1] == ' ') --n;
  bool negative = false;
  if (i < n && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i == n) return false;
  std::uint64_t magnitude = 0;
  for (; i < n; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(text[i] - '0');
    // Checked after every digit: "9223372036854775808" is refused at its last digit.
    if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return false;
  }
  value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  return true;
}

std::int64_t SettingsStore::ReadInteger(const std::string& section, const std::string& key,
                                        std::int64_t default_value) {
  std::int64_t value = 0;
  return ParseInteger(ReadString(section, key, ""), value) ? value : default_value;
}

bool SettingsStore::ReadBool(const std::string& section, const std::string& key,
                             bool default_value) {
  // The default enters as 1 or 0, so a stored "abc" yields default_value, and "-1" reads true.
  return ReadInteger(section, key, default_value ? 1 : 0) != 0;
}

bool SettingsStore::WriteInteger(const std::string& section, const std::string& key,
                                 std::int64_t value) {
  return WriteString(section, key, std::to_string(value));
}

bool SettingsStore::WriteBool(const std::string& section, const std::string& key, bool value) {
  return WriteString(section, key, value ? "1" : "0");
}

std::string MemorySettingsStore::ReadString(const std::string& section, const std::string& key,
                                            const std::string& default_value) {
  auto it = sections_.find(section);
  if (it == sections_.end()) return default_value;
  // Keys are compared exactly, in their stored order.
  for (const auto& [k, v] : it->second)
    if (k == key) return v;
  return default_value;
}

bool MemorySettingsStore::WriteString(const std::string& section, const std::string& key,
                                      const std::string& value) {
  if (fail_writes) return false;
  // A rewritten key keeps its place; a new key goes last.
  auto& lines = sections_[section];
  for (auto& [k, v] : lines)
    if (k == key) {
      v = value;
      return true;
    }
  lines.emplace_back(key, value);
  return true;
}

std::vector<std::pair<std::string, std::string>> MemorySettingsStore::ReadSection(
    const std::string& section) {
  auto it = sections_.find(section);
  // A missing section gives an empty list.
  return it == sections_.end() ? std::vector<std::pair<std::string, std::string>>{} : it->second;
}

bool MemorySettingsStore::EraseSection(const std::string& section) {
  if (fail_writes) return false;
  sections_.erase(section);
  return true;
}

}  // namespace dialogs
