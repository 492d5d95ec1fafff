// AddResult: one row of the result list for the current file.
#include "engine/result_item.h"

#include <cinttypes>
#include <cstdio>

#include "engine/member_path.h"
#include "engine/search_engine.h"
#include "os/locale_format.h"
#include "os/path.h"

namespace engine {

std::string SizeText(std::int64_t size) {
  // Two decimals of size / 1024, rounded half up on the hundredths, computed
  // in integers so that huge sizes keep every digit.
  const std::int64_t hundredths = size / 1024 * 100 + (size % 1024 * 100 + 512) / 1024;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%" PRId64, hundredths / 100);
  std::string out = buf;
  std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(hundredths % 100));
  out += os::DecimalSeparator();
  out += buf;
  out += " KB";
  return out;
}

std::string DateText(double local_date_time) {
  return os::FormatShortDate(local_date_time) + " " + os::FormatLongTime(local_date_time);
}

void SearchEngine::AddResult(std::int64_t size) {
  ResultItem item;
  item.FullPath = CurrentFile;
  item.Size = size;
  if (Depth > 0) {
    // A member of an unpacked archive: named after the outermost archive and
    // the chain of members leading to the file.
    const std::string& unpacked = TempDirs[Depth];
    std::string member = CurrentFile.compare(0, unpacked.size(), unpacked) == 0
                             ? CurrentFile.substr(unpacked.size())
                             : os::NameOf(CurrentFile);
    item.Caption = MemberPath(ArchivePaths[0], ArchivePaths[Depth] + member);
    item.FolderText = TempDirs[0];
    item.IconPath = TempDirs[0] + ArchivePaths[0];
  } else {
    item.Caption = os::NameOf(CurrentFile);
    item.FolderText = os::FolderOf(CurrentFile);
    item.IconPath = CurrentFile;
  }
  item.SizeText = SizeText(size);
  item.DateText = DateText(CurrentFileDate);
  item.NoteText = NoteText;
  host_.AddResultRow(item);
  host_.SetPanelText(kPanelFound, std::to_string(FilesFound));
  host_.EnableNextMatch();
  if (FilesFound > 1) host_.EnableNextFile();
}

}  // namespace engine
