#include "win/ini_file.h"

#include <windows.h>

namespace win {

std::string IniFile::ReadString(const std::string& section, const std::string& key,
                                const std::string& default_value) const {
  std::string buffer(512, '\0');
  for (;;) {
    DWORD got = ::GetPrivateProfileStringA(section.c_str(), key.c_str(), default_value.c_str(),
                                           buffer.data(), static_cast<DWORD>(buffer.size()),
                                           path_.c_str());
    if (got + 1 < buffer.size() || buffer.size() >= (1u << 20)) {
      buffer.resize(got);
      return buffer;
    }
    buffer.resize(buffer.size() * 2);
  }
}

bool IniFile::WriteString(const std::string& section, const std::string& key,
                          const std::string& value) {
  return ::WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(),
                                      path_.c_str()) != FALSE;
}

std::vector<std::pair<std::string, std::string>> IniFile::ReadSection(
    const std::string& section) const {
  std::string buffer(4096, '\0');
  DWORD got = 0;
  for (;;) {
    got = ::GetPrivateProfileSectionA(section.c_str(), buffer.data(),
                                      static_cast<DWORD>(buffer.size()), path_.c_str());
    if (got + 2 < buffer.size() || buffer.size() >= (1u << 24)) break;
    buffer.resize(buffer.size() * 2);
  }
  std::vector<std::pair<std::string, std::string>> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < got; ++i) {
    if (buffer[i] != '\0') continue;
    std::string line = buffer.substr(start, i - start);
    start = i + 1;
    std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    lines.emplace_back(line.substr(0, eq), line.substr(eq + 1));
  }
  return lines;
}

bool IniFile::EraseSection(const std::string& section) {
  return ::WritePrivateProfileStringA(section.c_str(), nullptr, nullptr, path_.c_str()) != FALSE;
}

}  // namespace win
