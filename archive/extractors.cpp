#include "archive/extractors.h"

#include "archive/arc_lister.h"
#include "archive/formats.h"

namespace archive {

std::unique_ptr<TUnBase> CreateExtractor(TArcType type) {
  const auto create = FormatOf(type).create;
  return create ? create() : nullptr;
}

void CopyDetection(const TArcLister& lister, TUnBase& extractor) {
  extractor.SetZipCmntBufSize(lister.ZipCmntBufSize());
  if (IsZipType(lister.ArcType())) extractor.SetZipEnd(lister.ZipEnd());
}

}  // namespace archive
