/*
 * Reads and writes single keys and whole sections of one INI file through the wide profile
 * functions. The stored path is turned into a wide file name on every call. Both read methods
 * start with a fixed buffer and double it until the result fits or a size cap is reached.
 */
#include "win/ini_file.h"

#include <windows.h>

#include "os/win32_long_path.h"

namespace win {

std::wstring IniFile::ReadString(const std::wstring& section, const std::wstring& key,
                                 const std::wstring& default_value) const {
  const std::wstring file = os::PathToWide(path_);
  std::wstring buffer(512, L'\0');
  for (;;) {
    DWORD got = ::GetPrivateProfileStringW(section.c_str(), key.c_str(), default_value.c_str(), buffer.data(),
                                           static_cast<DWORD>(buffer.size()), file.c_str());
    // The function returns size - 1 when it had to cut the value, so a full value satisfies got +
    // 1 < size. Past 1M characters the cut value is returned as it is.
    if (got + 1 < buffer.size() || buffer.size() >= (1u << 20)) {
      buffer.resize(got);
      return buffer;
    }
    buffer.resize(buffer.size() * 2);
  }
}

bool IniFile::WriteString(const std::wstring& section, const std::wstring& key, const std::wstring& value) {
  return ::WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(),
                                      os::PathToWide(path_).c_str()) != FALSE;
}

std::vector<std::pair<std::wstring, std::wstring>> IniFile::ReadSection(const std::wstring& section) const {
  const std::wstring file = os::PathToWide(path_);
  std::wstring buffer(4096, L'\0');
  DWORD got = 0;
  for (;;) {
    got = ::GetPrivateProfileSectionW(section.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()),
                                      file.c_str());
    // A cut section comes back as size - 2, so the buffer doubles until the count is smaller, up
    // to 16M characters.
    if (got + 2 < buffer.size() || buffer.size() >= (1u << 24)) break;
    buffer.resize(buffer.size() * 2);
  }
  std::vector<std::pair<std::wstring, std::wstring>> lines;
  std::size_t start = 0;
  // Each entry ends in a null that the count includes. For "a=1\0b\0c=2\0" the result is (a,1) and
  // (c,2); b is skipped because it has no '='.
  for (std::size_t i = 0; i < got; ++i) {
    if (buffer[i] != L'\0') continue;
    std::wstring line = buffer.substr(start, i - start);
    start = i + 1;
    std::size_t eq = line.find(L'=');
    if (eq == std::wstring::npos) continue;
    lines.emplace_back(line.substr(0, eq), line.substr(eq + 1));
  }
  return lines;
}

bool IniFile::EraseSection(const std::wstring& section) {
  // A null key and value make the profile function remove the whole section.
  return ::WritePrivateProfileStringW(section.c_str(), nullptr, nullptr, os::PathToWide(path_).c_str()) != FALSE;
}

}  // namespace win
