/*
 * Reads and writes the finder's three settings in section "SET". Each has a default for a missing
 * key, and scan folder and mask are trimmed before saving.
 */
#include "finder/settings.h"

namespace finder {

namespace {
const char kSection[] = "SET";
const char kDefaultFolder[] = "C:\\";
const char kDefaultMask[] = "*.*";
}  // namespace

std::string Trim(const std::string& s) {
  size_t begin = 0, end = s.size();
  while (begin < end && static_cast<unsigned char>(s[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(s[end - 1]) <= ' ') --end;
  return s.substr(begin, end - begin);
}

FinderSettings ReadFinderSettings(SettingsStore& store) {
  FinderSettings settings;
  settings.scan_dir = store.ReadPath(kSection, "ScanDir", kDefaultFolder);
  settings.extract_dir = store.ReadPath(kSection, "ExtractDir", kDefaultFolder);
  settings.file_name = store.ReadString(kSection, "FileName", kDefaultMask);
  return settings;
}

bool WriteFinderSettings(SettingsStore& store, const FinderSettings& settings) {
  bool ok = store.WritePath(kSection, "ScanDir", Trim(settings.scan_dir));
  // The write comes before "&& ok", so a failed earlier write does not skip the later ones.
  ok = store.WritePath(kSection, "ExtractDir", settings.extract_dir) && ok;
  ok = store.WriteString(kSection, "FileName", Trim(settings.file_name)) && ok;
  return ok;
}

std::string SettingsPathFor(const std::string& program_path) {
  // Only a dot after the last separator counts as the extension. "C:\app\varnel.exe" gives
  // "C:\app\varnel.ini", while "C:\my.dir\prog" gives "C:\my.dir\prog.ini".
  size_t dot = program_path.find_last_of(".\\/:");
  if (dot == std::string::npos || program_path[dot] != '.') return program_path + ".ini";
  return program_path.substr(0, dot) + ".ini";
}

}  // namespace finder
