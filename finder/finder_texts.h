// The finder's own texts (captions, hints, messages), in Windows-1251.
#pragma once

#include <string>

namespace finder {

// Every text by its role; the value is the Windows-1251 form.
struct FinderTexts {
  std::string app_title;         // also the window caption
  std::string scan_dir_label;
  std::string browse_button;
  std::string subfolders_check;
  std::string name_label;
  std::string mask_hint_label;
  std::string extract_button;
  std::string search_button;
  std::string stop_button;
  std::string exit_button;
  std::string column_file, column_size, column_date, column_archive;
  std::string menu_extract, menu_open, menu_properties;
  std::string state_searching, state_stopped, state_done;
  std::string browse_scan_title, browse_extract_title;
  std::string unsupported_suffix;  // after the archive's file name
  std::string extracted_prefix;    // before the count
  // The message naming the rows that wrote nothing or failed their check.
  std::string failed_prefix;             // before their number
  std::string failed_archive_separator;  // between the entry and its archive
  std::string kept_file_prefix, kept_file_suffix;  // around a file kept after a failed check
  std::string more_failed_prefix;        // before the number of rows not named
};

const FinderTexts& Texts();

}  // namespace finder
