// Extraction of the selected rows: `ExtractEntry` with the finder's table of
// extractors, and the rule that counts rows and stops at an unsupported archive.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archive/arc_types.h"
#include "archive/un_base.h"

namespace finder {

// The extractor the finder uses for an archive type, or null: no extractor
// for the types without one, nor for self-extracting ACE and JAR files.
std::unique_ptr<archive::TUnBase> CreateFinderExtractor(archive::TArcType type);

// What extracting a row's entry came to.
struct EntryResult {
  // -1 when no extractor fits the archive, else the count of files written
  // whole that passed their check (0 or 1).
  int count = 0;
  // A file the entry left that failed its check (cut short, damaged): kept
  // where it was written, as the extractor leaves it. Empty when none.
  std::string kept_file;
};

// Extracts the one entry the row named `name` stands for (the entry stored
// under exactly that name; of several, the last, whose size and date the row
// shows) from `archive_path` straight into `folder`, without its stored
// folders, replacing a file of the same name. A file of the same name that
// was there stays when the entry fails.
EntryResult ExtractFoundEntry(const std::string& archive_path, const std::string& name,
                              const std::string& folder);
// `ExtractFoundEntry`'s count.
int ExtractEntry(const std::string& archive_path, const std::string& name,
                 const std::string& folder);

struct SelectedRow {
  std::string archive;   // sub-item 2
  std::string name;      // the caption
};

using EntryExtractor = std::function<EntryResult(
    const std::string& archive_path, const std::string& name, const std::string& folder)>;

// A row whose extraction wrote nothing whole.
struct FailedRow {
  SelectedRow row;
  std::string kept_file;  // what it left after failing its check, if anything
};

struct ExtractionOutcome {
  int count = 0;                    // rows of which at least one file was written
  std::string unsupported_archive;  // the archive that ended the run, if one did
  std::vector<FailedRow> failed;    // rows that wrote nothing or failed their check
};

// The rows in order: a row counts when its extraction wrote a file, and is
// listed as failed when it did not; the first archive without an extractor
// ends the run (it has its own message).
ExtractionOutcome ExtractRows(const std::vector<SelectedRow>& rows, const std::string& folder,
                              const EntryExtractor& extract = ExtractFoundEntry);

// The archive's file name: the part of its path after the last separator or ":".
std::string ArchiveFileName(const std::string& path);
// "<name>: встроенные средства не поддерживают этот тип архивов."
std::string UnsupportedArchiveMessage(const std::string& archive_path);
// "Извлечено файлов: <count>"
std::string ExtractedCountMessage(int count);
// The message after the count that names the failed rows, one a line: the
// entry, the archive and, for a file kept after a failed check, that file.
// Empty when no row failed.
std::string FailedRowsMessage(const std::vector<FailedRow>& failed);

// The starting folder for the shell's folder browser: trailing separators
// removed while the text is at least two characters long and the character
// before the separator is not ":" ("C:\" stays, "D:\Data\" becomes "D:\Data").
std::string BrowserStartFolder(std::string initial);

}  // namespace finder
