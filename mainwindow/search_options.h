// The search request a run of the main window captures: the query, the
// option items of the "Parameters" menu, the folder dialog's values and the
// options dialog's archive values.
#pragma once

#include <string>

#include "dialogs/lorvex_settings.h"
#include "engine/search_request.h"

namespace mainwindow {

// The check marks of the option menu items.
struct SearchOptions {
  bool TextOnly = false;  // cTextOnly
  bool Case = false;      // cReg
  bool WIN = true, OEM = false, KOI = false, ISO = false, UNI = false, UTF8 = true;
  bool RTF = false;       // cRTF
  bool Arhiv = false;     // cArh
};

SearchOptions OptionsFromSettings(const dialogs::MainWindowSettings& s);
void OptionsToSettings(const SearchOptions& o, dialogs::MainWindowSettings& s);

engine::SearchRequest BuildSearchRequest(const std::string& query, const SearchOptions& options,
                                         const dialogs::FolderDialogSettings& folders,
                                         const dialogs::OptionsSettings& archive_options);

}  // namespace mainwindow
