// Texts of the search engine, Windows-1251.
#pragma once

#include <string>

#include "text/cp1251_utf8.h"

namespace engine::msg {

// Each text is converted from UTF-8 into Windows-1251 once, on the first call, into a
// function-local static whose initialisation the language makes thread-safe. Later calls return a
// reference to that same string, which lives until the program ends.
inline const std::string& OpenForSearch() {
  static const std::string s = text::Utf8ToCp1251("Открытие для поиска:");
  return s;
}
inline const std::string& OpenRtf() {
  static const std::string s = text::Utf8ToCp1251("Открытие RTF-файла:");
  return s;
}
inline const std::string& RtfTooLarge() {
  static const std::string s = text::Utf8ToCp1251("RTF-файл слишком велик для поиска:");
  return s;
}
inline const std::string& RtfOutOfMemory() {
  static const std::string s = text::Utf8ToCp1251("Недостаточно памяти для текста RTF-файла:");
  return s;
}

inline const std::string& FolderNotFound() {
  static const std::string s = text::Utf8ToCp1251("Катагог не найден:");
  return s;
}
inline const std::string& FolderAccess() {
  static const std::string s = text::Utf8ToCp1251("Ошибка доступа к каталогу:");
  return s;
}
inline const std::string& TempFolderDelete() {
  static const std::string s = text::Utf8ToCp1251("Удаление TEMP-каталога:");
  return s;
}
inline const std::string& TempFolderUnpack() {
  static const std::string s = text::Utf8ToCp1251("Распаковка в TEMP-каталог:");
  return s;
}
// The source literals are UTF-8 in this file; only the converted Windows-1251 bytes are ever
// returned.
inline const std::string& UnpackCapExceeded() {
  static const std::string s = text::Utf8ToCp1251("Архив превышает предел распаковки:");
  return s;
}
inline const std::string& DamagedArchive() {
  static const std::string s = text::Utf8ToCp1251("Архив поврежден:");
  return s;
}
// Each function holds its own static, so a text that is never asked for is never converted.
inline const std::string& OutOfMemory() {
  static const std::string s = text::Utf8ToCp1251("Недостаточно памяти:");
  return s;
}
inline const std::string& SearchInProgress() {
  static const std::string s = text::Utf8ToCp1251("Идет поиск...");
  return s;
}
inline const std::string& SearchFinished() {
  // This text and SearchStopped end with a blank and an open parenthesis, so neither is a complete
  // sentence by itself.
  static const std::string s = text::Utf8ToCp1251("Поиск завершен. (");
  return s;
}
inline const std::string& SearchStopped() {
  static const std::string s = text::Utf8ToCp1251("Поиск остановлен. (");
  return s;
}

}  // namespace engine::msg
