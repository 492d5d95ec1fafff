#include "finder/archive_rows.h"

#include <memory>

#include "finder/date_text.h"
#include "finder/settings.h"
#include "finder/size_text.h"

namespace finder {

void ShowArchiveRows(archive::TArcLister& lister, RowSink& sink) {
  archive::TStrings names;
  lister.ListMatchingNames(names);
  for (const std::string& name : names) {
    FoundRow row;
    row.name = name;
    row.size_text = GroupedSize(lister.EntrySizeByName(name));
    row.date_text = DateTimeText(lister.EntryDateByName(name));
    row.archive = lister.ArchiveFile();
    sink.AddRow(row);
    if (sink.IsStopped()) break;
  }
  sink.ProcessMessages();
}

void TryArchiveRows(const std::string& path, const std::string& mask, RowSink& sink) {
  auto lister = std::make_unique<archive::TArcLister>();
  lister->FileSpec.clear();
  lister->FileSpec.push_back(Trim(mask));
  lister->SetArchiveFile(path);
  ShowArchiveRows(*lister, sink);
}

}  // namespace finder
