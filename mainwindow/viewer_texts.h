// The viewer's own texts (status panel values, error records, messages,
// dialog strings), in Windows-1251.
#pragma once

#include <string>

namespace mainwindow {

struct ViewerTexts {
  // Status panel 3, "Формат отображения".
  std::string format_text, format_email, format_news, format_html, format_rtf, format_hex;
  // Status panel 4, "Кодировка".
  std::string page_win, page_dos, page_koi, page_iso, page_unicode, page_utf8;
  // Status panel 2 when the hex view is switched on / off.
  std::string hex_offset_reset, text_position_reset;
  // First lines of the records written to the ErrorList.
  std::string error_detect_format;  // reading the first bytes
  std::string error_load_utf16;     // UTF-16 text loading
  std::string error_load_plain;     // plain text loading
  // "Файл " + quoted path + " не найден."
  std::string missing_prefix, missing_suffix;
  // "Файл " + quoted name + " существует. Заменить ?"
  std::string replace_prefix, replace_suffix;
  std::string no_errors;  // the memo's text for an empty ErrorList
  std::string save_filter, save_default_ext;
};

const ViewerTexts& ViewTexts();

}  // namespace mainwindow
