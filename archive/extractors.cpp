#include "archive/extractors.h"

#include "archive/arc_lister.h"
#include "archive/arj/un_arj.h"
#include "archive/gzip/un_gzip.h"
#include "archive/lha/un_lha.h"
#include "archive/tar/un_tar.h"
#include "archive/zip/un_zip.h"

namespace archive {

std::unique_ptr<TUnBase> CreateExtractor(TArcType type) {
  switch (type) {
    case atZip:
    case atZipExe:
    case atZipMV:
      return std::make_unique<TUnZip>();
    case atJar:
    case atJarExe:
      return std::make_unique<TUnJar>();
    case atTar: return std::make_unique<TUnTar>();
    case atGZip: return std::make_unique<TUnGZip>();
    case atLha: case atLhaExe: case atLzh: case atLzhExe: return std::make_unique<TUnLha>();
    case atArj: case atArjExe: return std::make_unique<TUnArj>();
    // Readers still to come: TUnACE (atAce, atAceExe), TUnArc (atArc,
    // atArcExe), TUnArj (atArj, atArjExe), TUnBh (atBh, atBhExe), TUnCab
    // (atCab), TUnGZip (atGZip), TUnLha (atLha, atLhaExe, atLzh, atLzhExe),
    // TUnRar (atRar, atRarExe), TUnTar (atTar), TUUDecode (atUUE), TUnZoo
    // (atZoo). Each is added here as it lands.
    default:
      return nullptr;
  }
}

void CopyDetection(const TArcLister& lister, TUnBase& extractor) {
  extractor.SetZipCmntBufSize(lister.ZipCmntBufSize());
  if (IsZipType(lister.ArcType())) extractor.SetZipEnd(lister.ZipEnd());
}

}  // namespace archive
