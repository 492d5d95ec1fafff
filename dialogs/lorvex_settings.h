// "Lorvex.ini": every section and key, its default, and who reads and writes
// it when. The main window, the folder dialog and the options dialog each
// read and write their own group of keys.
//
// The member initialisers of the structs below are the defaults: what a
// first start (no file) gets, and every key a file lacks; a key that is
// there keeps its value. They are set for searching today's disks: every
// code page but UTF-16, RTF, subfolders, no size limit, and an archive mask
// naming every kind of archive that is read.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "archive/formats.h"
#include "dialogs/settings_store.h"

namespace dialogs {

// The platform's colour value of the window colour (a system colour).
inline constexpr std::int64_t kClWindow = -2147483643;

struct FontSetting {
  std::string Name = "Arial";
  int Size = 10;      // points
  int Charset = 204;  // RUSSIAN_CHARSET
  int Style = 0;      // 1 bold, 2 italic, 4 underline, 8 strike-out
  std::int64_t Color = 0;
};

// A folder of the folder dialog's list with its tick.
struct FolderEntry {
  bool Ticked = false;
  std::string Path;
  bool operator==(const FolderEntry&) const = default;
};

// The keys the main window reads at creation and writes on close.
struct MainWindowSettings {
  // "Interface"
  int fWidth = 0, fHeight = 0, fTop = 0, fLeft = 0;
  int fState = 0;  // 0 normal, 1 minimised, 2 maximised
  int Width = 0;   // left pane
  int NameWidth = 100, SizeWidth = 75, DateWidth = 75, PathWidth = 75, ChWidth = 75;
  FontSetting ViewFont;
  std::int64_t BColor = kClWindow;
  // "SET"
  std::string LastText;  // UTF-8, as typed
  bool WordWr = true, QView = false, TextOnly = false, Case = false, Arhiv = false;
  bool SaveArh = true;
  std::int64_t maxFileSize = 1000, minFileSize = 0;
  std::string ext = "*.*";
  // "HEX"
  bool HEX = false;
  FontSetting HexFont;
  std::int64_t Color1 = 0, Color2 = 0, Color3 = 0;
  // "Charset"
  bool WIN = true, OEM = true, KOI = true, ISO = true, UNICODE_ = false, RTF = true;
  bool UTF8 = true;
  // "DirList" (for the caption) and "LIST" (the query history, UTF-8)
  std::vector<FolderEntry> Folders;
  std::vector<std::string> History;
};

// Reads the main window's keys; the defaults centre a window of the design
// size on a screen of `screen_width` x `screen_height`.
MainWindowSettings ReadMainWindowSettings(SettingsStore& store, int screen_width,
                                          int screen_height, int design_width,
                                          int design_height);
// Writes what the main window writes on close. The bounds only when
// `normal_state`; "Width" only when the pane is wider than 20. Returns false
// when any write failed (every key is still tried; the window ignores it).
bool WriteMainWindowSettings(SettingsStore& store, const MainWindowSettings& s,
                             bool normal_state);

// The folder dialog's keys of "SET", "DirList" and "MaskList".
struct FolderDialogSettings {
  std::int64_t maxFileSize = 1000, minFileSize = 0;
  std::string ext = "*.*";
  bool SubDir = true, MaxSize = false, MinSize = false, FileDate = false, FileDateP = false;
  int FDate0 = 1;
  double FDate1 = 0, FDate2 = 0;  // local date-times
  bool Filter = true;
  std::string NoFind;
  std::vector<FolderEntry> Folders;
  std::vector<std::string> Masks;  // at most 20
};
FolderDialogSettings ReadFolderDialogSettings(SettingsStore& store, double today);
bool WriteFolderDialogSettings(SettingsStore& store, const FolderDialogSettings& s);
// Only the "DirList" section: the folders and their ticks.
bool WriteFolderList(SettingsStore& store, const std::vector<FolderEntry>& folders);

// The options dialog's keys.
struct OptionsSettings {
  FontSetting ViewFont, HexFont;
  std::int64_t BColor = kClWindow, HColor = 0, FColor = kClWindow;
  std::int64_t Color1 = 0, Color2 = 0, Color3 = 0;
  bool SaveArh = true;
  int MaxSubA = 5;
  bool AllFies = false;
  std::string MaxArhSize;  // text; empty shows "0"
  bool MaxArhSizeCh = false;
  std::string Mask = archive::ListedArchivesMask(), NotMask;
  bool DblClick = false;
};
OptionsSettings ReadOptionsSettings(SettingsStore& store);
bool WriteOptionsSettings(SettingsStore& store, const OptionsSettings& s);

// "SET", "ListDir": the folder of the list file last saved or loaded ("" when
// none was); written when a list is.
std::string ReadListFolder(SettingsStore& store);
bool WriteListFolder(SettingsStore& store, const std::string& folder);

// "DirList" values: "1 C:\Docs" is a ticked C:\Docs.
FolderEntry ParseDirListValue(const std::string& value);
std::string DirListValue(const FolderEntry& entry);

}  // namespace dialogs
