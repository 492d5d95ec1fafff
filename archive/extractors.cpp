/*
 * Chooses and prepares the extractor for an archive. OpenExtractor and OpenMemoryExtractor both go
 * through OpenDetected. It probes the file or the in-memory bytes with a TArcLister, rejects kinds
 * the caller does not take, creates the extractor from the format table, copies the lister's
 * detection results into it, then assigns the archive source last.
 */
#include "archive/extractors.h"

#include "archive/arc_lister.h"
#include "archive/formats.h"
#include "archive/gzip/un_gzip.h"

namespace archive {

std::unique_ptr<TUnBase> CreateExtractor(TArcType type) {
  // A format without a factory in the table gives nullptr rather than an extractor.
  const auto create = FormatOf(type).create;
  return create ? create() : nullptr;
}

void CopyDetection(const TArcLister& lister, TUnBase& extractor) {
  extractor.SetZipCmntBufSize(lister.ZipCmntBufSize());
  // Only ZIP kinds receive the end-of-central-directory record; every extractor receives the
  // comment buffer size.
  if (IsZipType(lister.ArcType())) extractor.SetZipEnd(lister.ZipEnd());
}

namespace {

std::unique_ptr<TUnBase> OpenDetected(const std::string& path, const MemoryArchive* bytes,
                                      const ExtractorChoice& choice, TArcType* detected) {
  TArcLister probe;
  if (bytes) {
    probe.SetArchiveMemory(path, *bytes);
  } else {
    probe.SetArchiveFile(path);
  }
  const TArcType type = probe.ArcType();
  if (detected) *detected = type;
  // An unset filter accepts every kind.
  if (choice.takes && !choice.takes(type)) return nullptr;
  std::unique_ptr<TUnBase> extractor = CreateExtractor(type);
  if (!extractor) return nullptr;
  CopyDetection(probe, *extractor);
  // The temporary folder applies only when the extractor is the GZIP reader.
  if (!choice.temp_dir.empty())
    if (auto* gzip = dynamic_cast<TUnGZip*>(extractor.get())) gzip->SetTempDir(choice.temp_dir);
  if (bytes) {
    // Uses the name the lister ended with, not the path as it was passed in.
    extractor->SetArchiveMemory(probe.ArchiveFile(), *bytes);
  } else {
    extractor->SetArchiveFile(probe.ArchiveFile());
  }
  return extractor;
}

}  // namespace

std::unique_ptr<TUnBase> OpenExtractor(const std::string& path, const ExtractorChoice& choice,
                                       TArcType* detected) {
  return OpenDetected(path, nullptr, choice, detected);
}

std::unique_ptr<TUnBase> OpenMemoryExtractor(const std::string& path, const MemoryArchive& bytes,
                                             const ExtractorChoice& choice, TArcType* detected) {
  return OpenDetected(path, &bytes, choice, detected);
}

}  // namespace archive
