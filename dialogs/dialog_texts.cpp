/*
 * Builds the dialogs' texts once, on the first call, into a function-local static and hands out a
 * reference to it from then on. Captions are written here as UTF-8 and converted to Windows-1251
 * by the w helper, matching the header's code page. Plain ASCII entries such as the min and max
 * labels, the initial masks and the version line are stored without conversion.
 */
#include "dialogs/dialog_texts.h"

#include "lorvex_version.h"
#include "text/cp1251_utf8.h"

namespace dialogs {

const DialogTexts& DlgTexts() {
  // A function-local static is initialised once even when first calls race, so every caller gets
  // the same strings.
  static const DialogTexts texts = [] {
    auto w = [](const char* utf8) { return text::Utf8ToCp1251(utf8); };
    DialogTexts t;
    t.seldir_caption = w("Выбор папок для поиска");
    t.page_folders = w("Выбранные папки");
    t.page_more = w("Дополнительно");
    t.subdir = w("Проверять вложенные папки");
    t.file_types = w("Типы файлов:");
    t.sizes_kb = w(" Размер файлов (Кб) ");
    t.min = "min";
    t.max = "max";
    t.file_date = w("Дата изменения файлов:");
    t.last_days = w("за последние");
    t.days = w("дней");
    t.between = w("между");
    t.no_find = w("Не проверять файлы:");
    t.ok_cyrillic = w("ОК");
    t.cancel = w("Отмена");
    t.add = w("Добавить");
    t.refresh = w("Обновить");
    t.remove = w("Удалить");
    t.computer = w("Мой компьютер");
    // ASCII masks, kept in this order.
    t.initial_masks = {"*", "*.*", "*.txt", "*.rtf", "*.doc", "*.xls", "*.eml", "*.nws", "*.htm?"};
    t.options_caption = w("Дополнительные настройки");
    t.page_view = w("Вид");
    t.page_hex = w("Вид HEX");
    t.page_archives = w("Архивы");
    t.page_other = w("Прочее");
    t.font = w("Шрифт");
    t.background = w("Фон");
    t.highlight_color = w("Цвет подсветки");
    t.highlight_font = w("Шрифт подсветки");
    t.color1 = w("Цвет 1");
    t.color2 = w("Цвет 2");
    t.color3 = w("Цвет 3");
    t.all_files = w("Проверять все файлы");
    t.by_mask = w("Проверять по маске:");
    t.empty_mask_hint = w("Маска пуста: ни один файл не проверяется как архив.");
    t.not_unpack = w("Не распаковывать:");
    t.max_archive = w("Максимальный размер архивов:");
    t.kb = w("Кб");
    t.max_nesting = w("Максимальная вложенность архивов:");
    t.dbl_click = w("Открывать файл двойным щелчком мыши");
    t.detailed_list = w("Сохранять подробный список файлов");
    t.preview_top = w("Настройка");
    t.preview_middle = w("интерфейса");
    t.preview_bottom = w("программы.");
    t.hex_sample = w("Aa Bb Cc Dd Ee Ff Gg Hh Ii Ji -- -- Аа Бб Вв Гг Дд Ее Ёё Жж Зз Ии Йй Кк Лл Мм Нн");
    // Joined with the version macro at compile time, with no conversion.
    t.version = "Version " LORVEX_VERSION;
    t.rename_caption = w("Переименование файла");
    t.rename_prompt = w("Введите новое имя:");
    return t;
  }();
  return texts;
}

}  // namespace dialogs
