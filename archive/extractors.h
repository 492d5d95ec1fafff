// The table of extractors: which component extracts which kind of archive.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "archive/arc_types.h"
#include "archive/un_base.h"

namespace archive {

class TArcLister;

// A new extractor for `type`, or nullptr when the type has none (atNA,
// atUnsupported, atFileOpenErr, atUnknown, atHA, atMsGZ, atPak, atPakExe,
// atTarGZip) or its reader is not built yet. Callers that refuse some kinds
// (Lorvex takes no atCab or atUUE, Varnel no atAceExe or atJarExe) check the
// type themselves.
std::unique_ptr<TUnBase> CreateExtractor(TArcType type);

// What the callers copy from the lister that detected the archive into a new
// extractor before assigning its ArchiveFile: ZipCmntBufSize and, for the
// ZIP and JAR kinds, the end-of-central-directory record.
void CopyDetection(const TArcLister& lister, TUnBase& extractor);

// What a caller asks of the extractor it opens for a file.
struct ExtractorChoice {
  // The kinds the caller takes (Lorvex's search no atCab or atUUE, its
  // viewer no atUUE, Varnel no atAceExe or atJarExe); unset: every kind
  // that has an extractor.
  std::function<bool(TArcType)> takes;
  // The folder for the GZIP reader's temporary files; "" keeps its own.
  std::string temp_dir;
};

// The one way to open the extractor for a file: probes it with a lister,
// creates the extractor of its kind, copies the detection into it and
// assigns the archive file. nullptr when the file is no archive of a kind
// that has an extractor, or the caller does not take its kind. `detected`,
// when given, receives the kind found.
std::unique_ptr<TUnBase> OpenExtractor(const std::string& path, const ExtractorChoice& choice = {},
                                       TArcType* detected = nullptr);

// OpenExtractor for an archive held in memory under the name `path` (no
// file of that name is looked at): a member of an archive being searched.
std::unique_ptr<TUnBase> OpenMemoryExtractor(const std::string& path, const MemoryArchive& bytes,
                                             const ExtractorChoice& choice = {}, TArcType* detected = nullptr);

}  // namespace archive
