/*
 * Maps each settings struct onto keys of the store's sections, reading each key with a default
 * from the struct or one computed here, and writing the keys back. Each write function tries every
 * key and folds the results into `ok` with `&& ok` after the call, so a failed write does not skip
 * the later ones and still shows in the result. Lists ("DirList", "LIST", "MaskList") are written
 * as numbered keys "1", "2", and so on. Readers ignore those key names and take the values in the
 * order the store returns them.
 */
#include "dialogs/lorvex_settings.h"

#include "os/locale_format.h"

namespace dialogs {

namespace {

const char kInterface[] = "Interface";
const char kSet[] = "SET";
const char kHex[] = "HEX";
const char kCharset[] = "Charset";
const char kArhiv[] = "ARHIV";
const char kOther[] = "OTHER";
const char kList[] = "LIST";
const char kDirList[] = "DirList";
const char kMaskList[] = "MaskList";
constexpr std::size_t kMaskListLimit = 20;

// A stored value outside the 32-bit range gives `def` instead of a truncated value; 5000000000
// yields `def`.
int ReadInt(SettingsStore& store, const char* section, const std::string& key, int def) {
  std::int64_t v = store.ReadInteger(section, key, def);
  return (v < INT32_MIN || v > INT32_MAX) ? def : static_cast<int>(v);
}

// A font under the keys `prefix` + Font/Size/Charset/Style/Color ("" for the
// viewer's in "Interface", "hex" for the hex view's in "HEX").
FontSetting ReadFont(SettingsStore& store, const char* section, bool hex) {
  // Each key falls back to the FontSetting member default, so a missing key keeps Arial, 10
  // points, charset 204.
  FontSetting f;
  auto key = [hex](const char* plain, const char* hexed) { return std::string(hex ? hexed : plain); };
  f.Name = store.ReadString(section, key("Font", "hexFont"), f.Name);
  f.Size = ReadInt(store, section, key("Size", "hexSize"), f.Size);
  f.Charset = ReadInt(store, section, key("Charset", "hexCharset"), f.Charset);
  f.Style = ReadInt(store, section, key("Style", "hexStyle"), f.Style);
  f.Color = store.ReadInteger(section, key("Color", "hexColor"), f.Color);
  return f;
}

// The first write sets `ok`; every later one runs before `&& ok`, so all five keys are written
// even after a failure.
bool WriteFont(SettingsStore& store, const char* section, bool hex, const FontSetting& f) {
  auto key = [hex](const char* plain, const char* hexed) { return std::string(hex ? hexed : plain); };
  bool ok = store.WriteString(section, key("Font", "hexFont"), f.Name);
  ok = store.WriteInteger(section, key("Size", "hexSize"), f.Size) && ok;
  ok = store.WriteInteger(section, key("Charset", "hexCharset"), f.Charset) && ok;
  ok = store.WriteInteger(section, key("Style", "hexStyle"), f.Style) && ok;
  ok = store.WriteInteger(section, key("Color", "hexColor"), f.Color) && ok;
  return ok;
}

std::vector<FolderEntry> ReadFolders(SettingsStore& store) {
  std::vector<FolderEntry> folders;
  // The key names are ignored; the list follows the store's order of the values.
  for (const auto& [key, value] : store.ReadPathSection(kDirList))
    folders.push_back(ParseDirListValue(value));
  return folders;
}

std::string DateTimeText(double value) {
  // Written as the locale's short date, then a space and its long time; ReadDateTime parses this
  // text back with os::ParseDateTime.
  return os::FormatShortDate(value) + " " + os::FormatLongTime(value);
}

double ReadDateTime(SettingsStore& store, const char* section, const char* key, double def) {
  double value = 0;
  // A missing key reads as "", which fails to parse and yields `def`.
  return os::ParseDateTime(store.ReadString(section, key, ""), value) ? value : def;
}

}  // namespace

FolderEntry ParseDirListValue(const std::string& value) {
  FolderEntry entry;
  // Only a leading '1' ticks the folder; "x C:\Docs" and "" are unticked.
  entry.Ticked = !value.empty() && value[0] == '1';
  // The path starts at index 2, after the tick and one separating character; "1" and "1 " give a
  // ticked empty path.
  entry.Path = value.size() > 2 ? value.substr(2) : std::string();
  return entry;
}

std::string DirListValue(const FolderEntry& entry) {
  // The inverse of ParseDirListValue: a ticked C:\Docs becomes "1 C:\Docs".
  return std::string(entry.Ticked ? "1" : "0") + " " + entry.Path;
}

MainWindowSettings ReadMainWindowSettings(SettingsStore& store, int screen_width,
                                          int screen_height, int design_width,
                                          int design_height) {
  MainWindowSettings s;
  s.fWidth = ReadInt(store, kInterface, "fWidth", design_width);
  s.fHeight = ReadInt(store, kInterface, "fHeight", design_height);
  // fHeight is read first, so a stored height centres the window; screen height 1080 and fHeight
  // 600 give a top of (1080-600)/2 = 240.
  s.fTop = ReadInt(store, kInterface, "fTop", (screen_height - s.fHeight) / 2);
  s.fLeft = ReadInt(store, kInterface, "fLeft", (screen_width - s.fWidth) / 2);
  s.fState = ReadInt(store, kInterface, "fState", 0);
  // Any state outside 0..2 falls back to normal.
  if (s.fState < 0 || s.fState > 2) s.fState = 0;
  // The left pane's default is a third of the window width; fWidth 900 gives 300.
  s.Width = ReadInt(store, kInterface, "Width", s.fWidth / 3);
  s.NameWidth = ReadInt(store, kInterface, "NameWidth", 100);
  s.SizeWidth = ReadInt(store, kInterface, "SizeWidth", 75);
  s.DateWidth = ReadInt(store, kInterface, "DateWidth", 75);
  s.PathWidth = ReadInt(store, kInterface, "PathWidth", 75);
  s.ChWidth = ReadInt(store, kInterface, "ChWidth", 75);
  s.ViewFont = ReadFont(store, kInterface, false);
  s.BColor = store.ReadInteger(kInterface, "BColor", kClWindow);

  // Queries hold any letter: they follow the rule of names in the file.
  s.LastText = store.ReadPath(kSet, "LastText", "");
  s.WordWr = store.ReadBool(kSet, "WordWr", true);
  s.QView = store.ReadBool(kSet, "QView", false);
  s.TextOnly = store.ReadBool(kSet, "TextOnly", false);
  s.Case = store.ReadBool(kSet, "Case", false);
  s.Arhiv = store.ReadBool(kSet, "Arhiv", false);
  s.SaveArh = store.ReadBool(kSet, "SaveArh", true);
  s.maxFileSize = store.ReadInteger(kSet, "maxFileSize", 1000);
  s.minFileSize = store.ReadInteger(kSet, "minFileSize", 0);
  s.ext = store.ReadString(kSet, "ext", "*.*");

  s.HEX = store.ReadBool(kHex, "HEX", false);
  s.HexFont = ReadFont(store, kHex, true);
  s.Color1 = store.ReadInteger(kHex, "Color1", 0);
  s.Color2 = store.ReadInteger(kHex, "Color2", 0);
  s.Color3 = store.ReadInteger(kHex, "Color3", 0);

  // The code-page flags default to the struct's members, so a file lacking them searches every
  // code page but UTF-16.
  s.WIN = store.ReadBool(kCharset, "WIN", s.WIN);
  s.OEM = store.ReadBool(kCharset, "OEM", s.OEM);
  s.KOI = store.ReadBool(kCharset, "KOI", s.KOI);
  s.ISO = store.ReadBool(kCharset, "ISO", s.ISO);
  s.UNICODE_ = store.ReadBool(kCharset, "UNICODE", s.UNICODE_);
  s.RTF = store.ReadBool(kCharset, "RTF", s.RTF);
  s.UTF8 = store.ReadBool(kCharset, "UTF8", s.UTF8);

  s.Folders = ReadFolders(store);
  // History keeps the store's order of the "LIST" values.
  for (const auto& [key, value] : store.ReadPathSection(kList)) s.History.push_back(value);
  return s;
}

bool WriteMainWindowSettings(SettingsStore& store, const MainWindowSettings& s,
                             bool normal_state) {
  // The query and the history go through WritePath, the same path rule they are read with; history
  // entries get the keys "1" to "n".
  bool ok = store.WritePath(kSet, "LastText", s.LastText);
  for (std::size_t i = 0; i < s.History.size(); ++i)
    ok = store.WritePath(kList, std::to_string(i + 1), s.History[i]) && ok;
  if (normal_state) {
    ok = store.WriteInteger(kInterface, "fWidth", s.fWidth) && ok;
    ok = store.WriteInteger(kInterface, "fHeight", s.fHeight) && ok;
    ok = store.WriteInteger(kInterface, "fTop", s.fTop) && ok;
    ok = store.WriteInteger(kInterface, "fLeft", s.fLeft) && ok;
  }
  ok = store.WriteInteger(kInterface, "fState", s.fState) && ok;
  if (s.Width > 20) ok = store.WriteInteger(kInterface, "Width", s.Width) && ok;
  ok = store.WriteInteger(kInterface, "NameWidth", s.NameWidth) && ok;
  ok = store.WriteInteger(kInterface, "SizeWidth", s.SizeWidth) && ok;
  ok = store.WriteInteger(kInterface, "DateWidth", s.DateWidth) && ok;
  ok = store.WriteInteger(kInterface, "PathWidth", s.PathWidth) && ok;
  ok = store.WriteInteger(kInterface, "ChWidth", s.ChWidth) && ok;
  ok = store.WriteBool(kSet, "WordWr", s.WordWr) && ok;
  ok = store.WriteBool(kHex, "HEX", s.HEX) && ok;
  ok = store.WriteBool(kSet, "QView", s.QView) && ok;
  ok = store.WriteBool(kSet, "SaveArh", s.SaveArh) && ok;
  ok = store.WriteBool(kSet, "TextOnly", s.TextOnly) && ok;
  ok = store.WriteBool(kSet, "Case", s.Case) && ok;
  ok = store.WriteBool(kSet, "Arhiv", s.Arhiv) && ok;
  ok = store.WriteBool(kCharset, "WIN", s.WIN) && ok;
  ok = store.WriteBool(kCharset, "OEM", s.OEM) && ok;
  ok = store.WriteBool(kCharset, "KOI", s.KOI) && ok;
  ok = store.WriteBool(kCharset, "ISO", s.ISO) && ok;
  ok = store.WriteBool(kCharset, "UNICODE", s.UNICODE_) && ok;
  ok = store.WriteBool(kCharset, "RTF", s.RTF) && ok;
  ok = store.WriteBool(kCharset, "UTF8", s.UTF8) && ok;
  return ok;
}

// `today` is supplied by the caller and becomes the from-date's default.
FolderDialogSettings ReadFolderDialogSettings(SettingsStore& store, double today) {
  FolderDialogSettings s;
  s.maxFileSize = store.ReadInteger(kSet, "maxFileSize", 1000);
  s.minFileSize = store.ReadInteger(kSet, "minFileSize", 0);
  s.ext = store.ReadString(kSet, "ext", "*.*");
  s.SubDir = store.ReadBool(kSet, "SubDir", s.SubDir);
  s.MaxSize = store.ReadBool(kSet, "MaxSize", s.MaxSize);
  s.MinSize = store.ReadBool(kSet, "MinSize", false);
  s.FileDate = store.ReadBool(kSet, "FileDate", false);
  s.FileDateP = store.ReadBool(kSet, "FileDateP", false);
  s.FDate0 = ReadInt(store, kSet, "FDate0", 1);
  s.FDate1 = ReadDateTime(store, kSet, "FDate1", today);
  // The to-date defaults to just before the next midnight: today + 1 day - 0.000001 day, which is
  // about 0.0864 s earlier.
  s.FDate2 = ReadDateTime(store, kSet, "FDate2", today + 1 - 0.000001);
  s.Filter = store.ReadBool(kSet, "Filter", true);
  s.NoFind = store.ReadString(kSet, "NoFind", "");
  s.Folders = ReadFolders(store);
  for (const auto& [key, value] : store.ReadSection(kMaskList)) {
    // At most 20 masks are read; values after the twentieth are ignored.
    if (s.Masks.size() >= kMaskListLimit) break;
    s.Masks.push_back(value);
  }
  return s;
}

bool WriteFolderDialogSettings(SettingsStore& store, const FolderDialogSettings& s) {
  bool ok = store.WriteInteger(kSet, "maxFileSize", s.maxFileSize);
  ok = store.WriteInteger(kSet, "minFileSize", s.minFileSize) && ok;
  ok = store.WriteString(kSet, "ext", s.ext) && ok;
  ok = store.WriteBool(kSet, "SubDir", s.SubDir) && ok;
  ok = store.WriteBool(kSet, "MaxSize", s.MaxSize) && ok;
  ok = store.WriteBool(kSet, "MinSize", s.MinSize) && ok;
  ok = store.WriteBool(kSet, "FileDate", s.FileDate) && ok;
  ok = store.WriteBool(kSet, "FileDateP", s.FileDateP) && ok;
  ok = store.WriteInteger(kSet, "FDate0", s.FDate0) && ok;
  // Both dates are stored as locale text, read back by ReadDateTime.
  ok = store.WriteString(kSet, "FDate1", DateTimeText(s.FDate1)) && ok;
  ok = store.WriteString(kSet, "FDate2", DateTimeText(s.FDate2)) && ok;
  ok = store.WriteBool(kSet, "Filter", s.Filter) && ok;
  ok = store.WriteString(kSet, "NoFind", s.NoFind) && ok;
  ok = WriteFolderList(store, s.Folders) && ok;
  // The section is erased before the masks are written, so a shorter history leaves no old
  // numbered keys; at most 20 are written.
  ok = store.EraseSection(kMaskList) && ok;
  for (std::size_t i = 0; i < s.Masks.size() && i < kMaskListLimit; ++i)
    ok = store.WriteString(kMaskList, std::to_string(i + 1), s.Masks[i]) && ok;
  return ok;
}

bool WriteFolderList(SettingsStore& store, const std::vector<FolderEntry>& folders) {
  // Erasing first means a shorter list leaves no old keys; folders become keys "1".."n" in list
  // order, each holding a DirListValue.
  bool ok = store.EraseSection(kDirList);
  for (std::size_t i = 0; i < folders.size(); ++i)
    ok = store.WritePath(kDirList, std::to_string(i + 1), DirListValue(folders[i])) && ok;
  return ok;
}

// Returns "" when no list folder has been stored.
std::string ReadListFolder(SettingsStore& store) { return store.ReadPath(kSet, "ListDir", ""); }

bool WriteListFolder(SettingsStore& store, const std::string& folder) {
  return store.WritePath(kSet, "ListDir", folder);
}

// Reads both fonts, the colours and the archive keys; Mask falls back to the struct's
// archive::ListedArchivesMask().
OptionsSettings ReadOptionsSettings(SettingsStore& store) {
  OptionsSettings s;
  s.ViewFont = ReadFont(store, kInterface, false);
  s.HexFont = ReadFont(store, kHex, true);
  s.BColor = store.ReadInteger(kInterface, "BColor", kClWindow);
  s.HColor = store.ReadInteger(kInterface, "HColor", 0);
  s.FColor = store.ReadInteger(kInterface, "FColor", kClWindow);
  s.Color1 = store.ReadInteger(kHex, "Color1", 0);
  s.Color2 = store.ReadInteger(kHex, "Color2", 0);
  s.Color3 = store.ReadInteger(kHex, "Color3", 0);
  s.SaveArh = store.ReadBool(kSet, "SaveArh", true);
  s.MaxSubA = ReadInt(store, kArhiv, "MaxSubA", 5);
  s.AllFies = store.ReadBool(kArhiv, "AllFies", false);
  // The size stays text here; it becomes a number only when written.
  s.MaxArhSize = store.ReadString(kArhiv, "MaxArhSize", "");
  s.MaxArhSizeCh = store.ReadBool(kArhiv, "MaxArhSizeCh", false);
  s.Mask = store.ReadString(kArhiv, "Mask", s.Mask);
  s.NotMask = store.ReadString(kArhiv, "NotMask", "");
  s.DblClick = store.ReadBool(kOther, "DblClick", false);
  return s;
}

bool WriteOptionsSettings(SettingsStore& store, const OptionsSettings& s) {
  bool ok = WriteFont(store, kInterface, false, s.ViewFont);
  ok = store.WriteInteger(kInterface, "BColor", s.BColor) && ok;
  ok = store.WriteInteger(kInterface, "HColor", s.HColor) && ok;
  ok = store.WriteInteger(kInterface, "FColor", s.FColor) && ok;
  ok = WriteFont(store, kHex, true, s.HexFont) && ok;
  ok = store.WriteInteger(kHex, "Color1", s.Color1) && ok;
  ok = store.WriteInteger(kHex, "Color2", s.Color2) && ok;
  ok = store.WriteInteger(kHex, "Color3", s.Color3) && ok;
  ok = store.WriteInteger(kArhiv, "MaxSubA", s.MaxSubA) && ok;
  ok = store.WriteBool(kArhiv, "AllFies", s.AllFies) && ok;
  std::int64_t kb = 0;
  // The text is parsed with ParseInteger; "512" is written as 512, and text that does not parse,
  // such as "abc", is written as 0.
  ok = store.WriteInteger(kArhiv, "MaxArhSize", ParseInteger(s.MaxArhSize, kb) ? kb : 0) && ok;
  ok = store.WriteBool(kArhiv, "MaxArhSizeCh", s.MaxArhSizeCh) && ok;
  ok = store.WriteString(kArhiv, "Mask", s.Mask) && ok;
  ok = store.WriteString(kArhiv, "NotMask", s.NotMask) && ok;
  ok = store.WriteBool(kOther, "DblClick", s.DblClick) && ok;
  return ok;
}

}  // namespace dialogs
