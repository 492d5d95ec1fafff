/*
 * Builds the viewer's strings once and returns them from ViewTexts. ASCII strings are stored as
 * they are, while the Cyrillic ones are written in UTF-8 and converted to Windows-1251 through
 * Utf8ToCp1251.
 */
#include "mainwindow/viewer_texts.h"

#include "text/cp1251_utf8.h"

namespace mainwindow {

namespace {

ViewerTexts MakeTexts() {
  auto w = [](const char* utf8) { return text::Utf8ToCp1251(utf8); };
  ViewerTexts t;
  t.format_text = "Text";
  t.format_email = "E-Mail";
  t.format_news = "News";
  t.format_html = "HTML";
  t.format_rtf = "RTF";
  t.format_hex = "HEX";
  t.page_win = "WIN";
  t.page_dos = "DOS";
  t.page_koi = "KOI";
  t.page_iso = "ISO";
  t.page_unicode = "Unicode";
  t.page_utf8 = "UTF-8";
  t.hex_offset_reset = "00000000";
  t.text_position_reset = "1:0";
  t.error_detect_format = w("Открытие для определения фармата:");
  t.error_load_utf16 = w("Открытие для просмотра (Text):");
  t.error_load_plain = w("Открытие для просмотра (HEX):");
  t.missing_prefix = w("Файл \"");
  t.missing_suffix = w("\" не найден.");
  t.replace_prefix = w("Файл \"");
  t.replace_suffix = w("\" существует. Заменить ?");
  t.no_errors = w("Ошибок нет.");
  t.save_filter = w("Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*");
  t.save_default_ext = "txt";
  return t;
}

}  // namespace

// A function-local static is built on the first call, and every later call returns the same
// object.
const ViewerTexts& ViewTexts() {
  static const ViewerTexts texts = MakeTexts();
  return texts;
}

}  // namespace mainwindow
