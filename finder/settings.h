// Varnel's settings file: three values in the section "SET" of an INI file
// named after the program file.
#pragma once

#include <string>

#include "dialogs/settings_store.h"

namespace finder {

// Where the values are kept; the window passes the platform's INI file.
using SettingsStore = dialogs::SettingsStore;

struct FinderSettings {
  std::string scan_dir;      // "ScanDir": the search folder
  std::string extract_dir;   // "ExtractDir": the last extraction folder
  std::string file_name;     // "FileName": the name mask
};

// The three keys in their order, with the defaults "C:\" and "*.*".
FinderSettings ReadFinderSettings(SettingsStore& store);
// Writes the three keys in their order; the folder and the mask trimmed.
// Returns false when any write failed (every key is still tried).
bool WriteFinderSettings(SettingsStore& store, const FinderSettings& settings);

// The program's path with its extension replaced by ".ini".
std::string SettingsPathFor(const std::string& program_path);

// Without the blanks and control characters at both ends.
std::string Trim(const std::string& s);

}  // namespace finder
