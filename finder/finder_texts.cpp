/*
 * Builds every finder text once, writing each as a UTF-8 literal and storing its Windows-1251
 * conversion. Texts hands out that single instance to every caller.
 */
#include "finder/finder_texts.h"

#include "text/cp1251_utf8.h"

namespace finder {

namespace {

FinderTexts MakeTexts() {
  // The literals are UTF-8 source text. Callers expect Windows-1251 and convert back to path form
  // where needed.
  auto w = [](const char* utf8) { return text::Utf8ToCp1251(utf8); };
  FinderTexts t;
  t.app_title = w("Поиск файлов в архивах");
  t.scan_dir_label = w("Папка для поиска:");
  t.browse_button = w("Обзор");
  t.subfolders_check = w("Проверять вложенные папки");
  t.name_label = w("Имя файла:");
  t.mask_hint_label = w("(используется стандартная маска)");
  t.extract_button = w("Извлечь...");
  t.search_button = w("Поиск");
  t.stop_button = w("Стоп");
  t.exit_button = w("Выход");
  t.column_file = w("Файл");
  t.column_size = w("Размер");
  t.column_date = w("Дата");
  t.column_archive = w("Архив");
  t.menu_extract = w("Извлечь файлы...");
  t.menu_open = w("Открыть архив");
  t.menu_properties = w("Свойства архива");
  t.state_searching = w("Идет поиск...");
  t.state_stopped = w("Поиск остановлен");
  t.state_done = w("Поиск завершен");
  t.browse_scan_title = w("Выберите папку для поиска:");
  t.browse_extract_title = w("Выберите папку для извлечения файлов:");
  // Begins with ": " because UnsupportedArchiveMessage appends it directly after the archive's
  // file name.
  t.unsupported_suffix = w(": встроенные средства не поддерживают этот тип архивов.");
  t.extracted_prefix = w("Извлечено файлов: ");
  t.failed_prefix = w("Не извлечено файлов: ");
  t.failed_archive_separator = w(" — ");
  // Opens a parenthesis that kept_file_suffix closes around the kept file's path.
  t.kept_file_prefix = w(" (ошибка CRC, файл оставлен: ");
  t.kept_file_suffix = w(")");
  t.more_failed_prefix = w("...и еще файлов: ");
  return t;
}

}  // namespace

const FinderTexts& Texts() {
  // This is built on the first call, and the language makes that initialisation thread-safe. Every
  // later call returns the same object, so the references stay valid until the program exits.
  static const FinderTexts texts = MakeTexts();
  return texts;
}

}  // namespace finder
