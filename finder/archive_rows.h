// Turning an archive's matching entries into rows of the result list:
// `TryArchive` and `ShowAcr` without the window.
#pragma once

#include <string>

#include "archive/arc_lister.h"

namespace finder {

// One row: the entry's name, its grouped size, its date text, the archive path.
struct FoundRow {
  std::string name;
  std::string size_text;
  std::string date_text;
  std::string archive;
};

class RowSink {
 public:
  virtual ~RowSink() = default;
  // Adds the row and shows the new row count at once.
  virtual void AddRow(const FoundRow& row) = 0;
  virtual bool IsStopped() = 0;
  virtual void ProcessMessages() = 0;
};

// `ShowAcr`: one row per name `ListMatchingNames` gives, with the size and the
// date of the entry by that name; stops after the row during which a stop was
// asked for; pumps the messages at the end.
void ShowArchiveRows(archive::TArcLister& lister, RowSink& sink);

// `TryArchive`: a lister for `path` with the trimmed `mask` as its only mask,
// then `ShowArchiveRows`. A file that is no archive adds nothing.
void TryArchiveRows(const std::string& path, const std::string& mask, RowSink& sink);

}  // namespace finder
