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

// Extracts the entries named `name` from `archive_path` straight into
// `folder` (without their stored folders, replacing a file of the same name).
// Returns -1 when no extractor fits the archive, else the count of files
// written whole that passed their check; a file of the same name that was
// there stays when none did.
int ExtractEntry(const std::string& archive_path, const std::string& name,
                 const std::string& folder);

struct SelectedRow {
  std::string archive;   // sub-item 2
  std::string name;      // the caption
};

using EntryExtractor = std::function<int(const std::string& archive_path,
                                         const std::string& name, const std::string& folder)>;

struct ExtractionOutcome {
  int count = 0;                    // rows of which at least one file was written
  std::string unsupported_archive;  // the archive that ended the run, if one did
};

// The rows in order: a row counts when its extraction wrote a file; the first
// archive without an extractor ends the run.
ExtractionOutcome ExtractRows(const std::vector<SelectedRow>& rows, const std::string& folder,
                              const EntryExtractor& extract = ExtractEntry);

// The archive's file name: the part of its path after the last separator or ":".
std::string ArchiveFileName(const std::string& path);
// "<name>: встроенные средства не поддерживают этот тип архивов."
std::string UnsupportedArchiveMessage(const std::string& archive_path);
// "Извлечено файлов: <count>"
std::string ExtractedCountMessage(int count);

// The starting folder for the shell's folder browser: trailing separators
// removed while the text is at least two characters long and the character
// before the separator is not ":" ("C:\" stays, "D:\Data\" becomes "D:\Data").
std::string BrowserStartFolder(std::string initial);

}  // namespace finder
