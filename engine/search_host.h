// What the search engine needs from whoever runs it: the main window, the
// command line and the tests each implement this.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

// One row of the result list.
struct ResultItem {
  std::string Caption;     // "Имя"
  std::string SizeText;    // "Размер"
  std::string DateText;    // "Изменен"
  std::string FolderText;  // "Папка", with trailing separator
  std::string NoteText;    // "Примечания": the encoding of the match
  std::string FullPath;    // the file as found (inside a temporary folder for archive members)
  std::int64_t Size = 0;
};

class SearchHost {
 public:
  virtual ~SearchHost() = default;
  // Handles pending window messages (Pause and Stop arrive here).
  virtual void PumpMessages() {}
  // Appends a row to the result list.
  virtual void AddResultRow(const ResultItem& item) = 0;
  // Selects the first row and shows it in the viewer.
  virtual void ShowFirstResult() {}
};

}  // namespace engine
