/*
 * Builds the main window's captions, hints and menu texts once. Each Cyrillic text is written as a
 * UTF-8 literal and passed through w, so every stored string holds Windows-1251 bytes. Values that
 * are plain ASCII (the app title, the help menu's "?" and the help file name) are stored as they
 * are, because ASCII bytes are the same in both encodings. Texts builds the set on its first call
 * and returns the same object on every later call.
 */
#include "mainwindow/main_texts.h"

#include "text/cp1251_utf8.h"

namespace mainwindow {

namespace {

MainTexts MakeTexts() {
  // Conversion runs at run time on the first call, not at compile time.
  auto w = [](const char* utf8) { return text::Utf8ToCp1251(utf8); };
  MainTexts t;
  t.app_title = "Lorvex";
  t.no_folders_caption = w("каталоги для поиска не выбраны");
  // Lines are separated by CR LF, so the hint shows as five lines.
  t.query_hint = w("Введите текст для поиска.\r\nДопускаются логические операции:\r\n"
                   "AND: \"+\" (плюс)\r\nOR: \",\" (запятая)\r\nNOT: \"-\" (минус)");
  // Five headings, one per column, in the list's column order.
  t.columns = {w("Имя"), w("Размер"), w("Изменен"), w("Папка"), w("Примечания")};
  t.hint_dir = w("Выбор папок (Alt+D)");
  t.hint_find = w("Начать поиск файлов (Ctrl+F)");
  t.hint_next_file = w("Показать следующий файл (Alt+N)");
  t.hint_next_match = w("Показать следующее совпадение (Ctrl+N)");
  t.hint_prev_match = w("Показать предыдущее совпадение (Ctrl+B)");
  t.hint_prev_file = w("Показать предыдущий файл (Alt+B)");
  t.hint_pause = w("Пауза/продолжить поиск");
  t.hint_stop = w("Остановить поиск (Ctrl+S)");
  // Eight hints, one per panel.
  t.panel_hints = {w("Найдено файлов"), w("Текущий файл"),    w("Позиция курсора"),
                   w("Формат отображения"), w("Кодировка"), w("Всего файлов"),
                   w("Проверено файлов"), w("Файлов в архивах")};
  // In menu captions the "&" marks the accelerator letter and is not shown.
  t.menu_file = w("&Файл");
  t.menu_view = w("&Вид");
  t.menu_params = w("П&араметры");
  t.menu_search = w("&Поиск");
  t.menu_help = "?";
  t.dir2 = w("Выбор папок");
  t.load_list = w("Загрузить список файлов");
  t.save_list = w("Сохранить список файлов");
  t.exit = w("Выход");
  // Five display formats, each a separate menu item.
  t.formats = {w("Формат ТEXT"), w("Формат E-MAIL"), w("Формат NEWS"), w("Формат HTML"),
               w("Формат RTF")};
  t.hex = w("Вид HEX");
  // Six view code pages; the search menu keeps its own six entries below, with their own spacing.
  t.view_codepages = {w("Кодировка Windows"), w("Кодировка OEM 866 (DOS)"),
                      w("Кодировка  KOI8-R (UNIX)"), w("Кодировка ISO 8859-5"),
                      w("Кодировка UNICODE (анг/рус)"), w("Кодировка UTF-8")};
  t.quick_view = w("Автопозицирование");
  t.word_wrap = w("Перенос слов");
  t.show_errors = w("Показать список ошибок");
  t.more_settings = w("Дополнительные настройки");
  t.text_only = w("Только текстовые файлы");
  t.case_sensitive = w("С учетом регистра");
  t.search_codepages = {w("Кодировка  Windows (CP-1251)"), w("Кодировка  OEM 866 (DOS)"),
                        w("Кодировка  KOI8-R (UNIX)"), w("Кодировка  ISO 8859-5"),
                        w("Кодировка UNICODE (анг/рус)"), w("Кодировка  UTF-8")};
  t.rtf = w("Проверять файлы  RTF");
  t.archives = w("Проверять файлы в архивах");
  t.find = w("Начать поиск файлов");
  t.next_file = w("Показать следующий файл");
  t.next_match = w("Показать следующее совпадение");
  t.prev_match = w("Показать предыдущее совпадение");
  t.prev_file = w("Показать предыдущий файл");
  t.stop = w("Остановить поиск");
  t.help = w("Справка");
  t.about = w("О программе");
  t.help_file = "Lorvex.html";
  // Both help messages end in CR LF, so whatever is appended to them starts on a new line.
  t.help_missing = w("Файл справки не найден:\r\n");
  t.help_not_opened = w("Не удалось открыть файл справки:\r\n");
  t.folder_menu_first = w("Выбор папок...");
  t.copy = w("Копировать");
  t.select_all = w("Выделить все");
  t.save_text = w("Сохранить в текстовом файле...");
  t.copy_hex = w("Копировать как HEX");
  t.copy_as_text = w("Копировать как текст");
  t.remove_from_list = w("Убрать из списка");
  t.save_list_row = w("Сохранить список");
  t.load_list_row = w("Загрузить список");
  t.searching = w("Идет поиск...");
  t.no_errors = w("Ошибок нет.");
  // Pairs of caption and pattern, separated by "|".
  t.list_filter = w("Список файлов (*.lst)|*.lst|Все файлы (*.*)|*.*");
  return t;
}

}  // namespace

// The static is built once, on the first call, and later calls return a reference to the same
// object.
const MainTexts& Texts() {
  static const MainTexts texts = MakeTexts();
  return texts;
}

}  // namespace mainwindow
