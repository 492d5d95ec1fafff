// The table of extractors: which component extracts which kind of archive.
#pragma once

#include <memory>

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

}  // namespace archive
