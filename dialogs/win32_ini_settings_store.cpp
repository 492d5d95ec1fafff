/*
 * Keeps settings in one INI file that is either Windows-1251, handled by the system profile
 * functions through ini_, or UTF-8 behind a mark, parsed into an IniDocument and rewritten whole
 * by Save. Every call first tries LoadUtf8, which re-reads the file, so the mode is decided per
 * call by the file's current first bytes and no document is cached between calls. Sections and
 * keys arrive as Windows-1251 and are converted for the UTF-8 document. Paths take the *Path
 * calls, which keep letters that the Windows-1251 text calls would not carry.
 */
#include "dialogs/win32_ini_settings_store.h"

#include "os/file.h"
#include "os/fs_write.h"
#include "os/win32_long_path.h"
#include "text/cp1251_utf8.h"
#include "text/path_text.h"
#include "win/wide_text.h"

namespace dialogs {

namespace {

std::wstring Utf8ToWide(const std::string& utf8) { return os::PathToWide(PathFromUtf8(utf8)); }
std::string WideToUtf8(const std::wstring& wide) { return PathToUtf8(os::PathFromWide(wide)); }

// Whether the file is UTF-16 (a byte order mark FF FE or FE FF): the profile
// functions read and write such a file as UTF-16 and carry every letter.
bool IsUtf16File(const std::string& path) {
  os::InputFile file;
  unsigned char mark[2];
  // A file that cannot be opened or holds fewer than two bytes counts as not UTF-16.
  if (!file.Open(path) || !file.ReadExact(mark, 2)) return false;
  const unsigned char b0 = mark[0], b1 = mark[1];
  return (b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF);
}

}  // namespace

bool IniSettingsStore::LoadUtf8(IniDocument& doc) const {
  std::string bytes;
  // rfind at position 0 matches only at the start, so this tests that the file begins with the
  // mark.
  if (!os::ReadWholeFile(path_, bytes) || bytes.rfind(text::kUtf8Mark, 0) != 0) return false;
  doc = IniDocument::Parse(bytes);
  return true;
}

bool IniSettingsStore::Save(const IniDocument& doc) { return os::WriteWholeFile(path_, doc.Serialize()); }

bool IniSettingsStore::WriteUtf8(const std::string& section, const std::string& key, const std::string& utf8,
                                 bool fits) {
  IniDocument doc;
  if (!LoadUtf8(doc)) {
    // A UTF-16 file stays UTF-16 through the profile functions, whatever
    // the value holds; read as Windows-1251 it would be lost.
    if (fits || IsUtf16File(path_))
      return ini_.WriteString(win::TextToWide(section), win::TextToWide(key), Utf8ToWide(utf8));
    // The first value Windows-1251 cannot carry: the file becomes UTF-8.
    std::string bytes;
    // The file's current content seeds the document, and the save below rewrites the file with the
    // new value added.
    os::ReadWholeFile(path_, bytes);
    doc = IniDocument::Parse(bytes);
  }
  // In UTF-8 mode every write loads, changes and saves the whole file.
  doc.Set(text::Cp1251ToUtf8(section), text::Cp1251ToUtf8(key), utf8);
  return Save(doc);
}

std::vector<std::pair<std::string, std::string>> IniSettingsStore::SectionUtf8(const std::string& section) const {
  IniDocument doc;
  // A UTF-8 file answers from the document; otherwise the profile functions list the section,
  // converted to UTF-8 so both branches hand SectionUtf8's callers one form.
  if (LoadUtf8(doc)) return doc.Section(text::Cp1251ToUtf8(section));
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& [key, value] : ini_.ReadSection(win::TextToWide(section)))
    out.emplace_back(WideToUtf8(key), WideToUtf8(value));
  return out;
}

std::string IniSettingsStore::ReadString(const std::string& section, const std::string& key,
                                         const std::string& default_value) {
  IniDocument doc;
  if (LoadUtf8(doc)) {
    std::string value;
    // Values come back converted to Windows-1251; a path should be read with ReadPath, which
    // returns it in os/ form.
    return doc.Get(text::Cp1251ToUtf8(section), text::Cp1251ToUtf8(key), value) ? text::Utf8ToCp1251(value)
                                                                                 : default_value;
  }
  return win::TextFromWide(
      ini_.ReadString(win::TextToWide(section), win::TextToWide(key), win::TextToWide(default_value)));
}

bool IniSettingsStore::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  // Windows-1251 text always counts as fitting, so a plain value never switches a Windows-1251
  // file to UTF-8.
  return WriteUtf8(section, key, text::Cp1251ToUtf8(value), true);
}

std::vector<std::pair<std::string, std::string>> IniSettingsStore::ReadSection(const std::string& section) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& [key, value] : SectionUtf8(section))
    out.emplace_back(text::Utf8ToCp1251(key), text::Utf8ToCp1251(value));
  return out;
}

bool IniSettingsStore::EraseSection(const std::string& section) {
  IniDocument doc;
  // In Windows-1251 mode the profile functions remove the section; in UTF-8 mode the document is
  // saved without it.
  if (!LoadUtf8(doc)) return ini_.EraseSection(win::TextToWide(section));
  doc.EraseSection(text::Cp1251ToUtf8(section));
  return Save(doc);
}

std::string IniSettingsStore::ReadPath(const std::string& section, const std::string& key,
                                       const std::string& default_value) {
  IniDocument doc;
  if (LoadUtf8(doc)) {
    std::string value;
    return doc.Get(text::Cp1251ToUtf8(section), text::Cp1251ToUtf8(key), value) ? PathFromUtf8(value)
                                                                                 : default_value;
  }
  return os::PathFromWide(
      ini_.ReadString(win::TextToWide(section), win::TextToWide(key), os::PathToWide(default_value)));
}

bool IniSettingsStore::WritePath(const std::string& section, const std::string& key, const std::string& path) {
  // Only a path that text::PathFitsText rejects can switch a Windows-1251 file to UTF-8.
  return WriteUtf8(section, key, PathToUtf8(path), text::PathFitsText(path));
}

std::vector<std::pair<std::string, std::string>> IniSettingsStore::ReadPathSection(const std::string& section) {
  std::vector<std::pair<std::string, std::string>> out;
  // Keys go back to Windows-1251 while values stay in path form.
  for (const auto& [key, value] : SectionUtf8(section)) out.emplace_back(text::Utf8ToCp1251(key), PathFromUtf8(value));
  return out;
}

}  // namespace dialogs
