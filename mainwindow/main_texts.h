// The main window's own texts (captions, menus, hints, messages), in
// Windows-1251.
#pragma once

#include <array>
#include <string>

namespace mainwindow {

struct MainTexts {
  std::string app_title;        // "Lorvex"
  std::string no_folders_caption;
  std::string query_hint;
  // Result list columns.
  std::array<std::string, 5> columns;
  // Toolbar hints, in the order bDir, bFind, bFD, bFindN, bFindP, bFU, bPause, bStop.
  std::string hint_dir, hint_find, hint_next_file, hint_next_match, hint_prev_match,
      hint_prev_file, hint_pause, hint_stop;
  // Status panel hints 0..7 (panel 8 shows its own text).
  std::array<std::string, 8> panel_hints;
  // Menus.
  std::string menu_file, menu_view, menu_params, menu_search, menu_help;
  std::string dir2, load_list, save_list, exit;
  std::array<std::string, 5> formats;  // TEXT, E-MAIL, NEWS, HTML, RTF
  std::string hex;
  std::array<std::string, 6> view_codepages;
  std::string quick_view, word_wrap, show_errors, more_settings;
  std::string text_only, case_sensitive;
  std::array<std::string, 6> search_codepages;  // cWIN, cOEM, cKOI, cISO, cUNI, cUTF8
  std::string rtf, archives;
  std::string find, next_file, next_match, prev_match, prev_file, stop;
  std::string help, about;
  // The help: its file beside the program, and what is said when it is
  // missing or nothing on the machine opens it (each followed by the path).
  std::string help_file, help_missing, help_not_opened;
  std::string folder_menu_first;  // "Выбор папок..."
  // The memo's and the hex view's menus.
  std::string copy, select_all, save_text, copy_hex, copy_as_text;
  // Row menu.
  std::string remove_from_list, save_list_row, load_list_row;
  // Run texts and messages.
  std::string searching;
  std::string no_errors;
  std::string list_filter;  // for the open and save dialogs
};

const MainTexts& Texts();

}  // namespace mainwindow
