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
    // EntrySizeByName and EntryDateByName each walk the archive for the
    // record of the name; one walk gives both values.
    bool found = lister.FindEntry(name);
    row.size_text = GroupedSize(found ? lister.Entry().unpacked_size : -1);
    row.date_text =
        DateTimeText(found ? lister.Entry().date : archive::TArcCommon::kInvalidDosDate);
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
