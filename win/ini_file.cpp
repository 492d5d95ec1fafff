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

}  // namespace win
