#include "archive/formats.h"

#include "archive/arc/un_arc.h"
#include "archive/arj/un_arj.h"
#include "archive/bh/un_bh.h"
#include "archive/external/un_ace.h"
#include "archive/external/un_cab.h"
#include "archive/external/un_rar.h"
#include "archive/gzip/un_gzip.h"
#include "archive/lha/un_lha.h"
#include "archive/list_walk.h"
#include "archive/tar/un_tar.h"
#include "archive/uue/un_uue.h"
#include "archive/zoo/un_zoo.h"
#include "archive/zip/un_zip.h"

namespace archive {

namespace {

template <class Reader>
std::unique_ptr<TUnBase> Make() {
  return std::make_unique<Reader>();
}

constexpr VolumeRule kNoVol = VolumeRule::kNone;

// In the order of TArcType: row n describes the type of ordinal n.
constexpr FormatInfo kFormats[] = {
    {atNA, nullptr, nullptr, kNoVol, false, false},
    {atUnsupported, nullptr, nullptr, kNoVol, false, false},
    {atFileOpenErr, nullptr, nullptr, kNoVol, false, false},
    {atUnknown, nullptr, nullptr, kNoVol, false, false},
    {atAce, WalkAce, Make<TUnACE>, VolumeRule::kNameFirstIsZero, true, false},
    {atAceExe, WalkAce, Make<TUnACE>, VolumeRule::kNameFirstIsZero, true, false},
    {atArc, WalkArc, Make<TUnArc>, kNoVol, false, false},
    {atArcExe, WalkArc, Make<TUnArc>, kNoVol, false, false},
    {atArj, WalkArj, Make<TUnArj>, VolumeRule::kNameFirstIsOne, false, false},
    {atArjExe, WalkArj, Make<TUnArj>, VolumeRule::kNameFirstIsOne, false, false},
    {atBh, WalkBh, Make<TUnBh>, kNoVol, false, true},
    {atBhExe, WalkBh, Make<TUnBh>, kNoVol, false, true},
    {atCab, WalkCab, Make<TUnCab>, kNoVol, true, false},
    {atGZip, WalkGzip, Make<TUnGZip>, kNoVol, false, false},
    {atHA, WalkHa, nullptr, kNoVol, false, false},
    {atJar, WalkZip, Make<TUnJar>, kNoVol, false, true},
    {atJarExe, WalkZip, Make<TUnJar>, kNoVol, false, true},
    {atLha, WalkLha, Make<TUnLha>, kNoVol, false, false},
    {atLhaExe, WalkLha, Make<TUnLha>, kNoVol, false, false},
    {atLzh, WalkLha, Make<TUnLha>, kNoVol, false, false},
    {atLzhExe, WalkLha, Make<TUnLha>, kNoVol, false, false},
    {atMsGZ, nullptr, nullptr, kNoVol, false, false},
    {atPak, WalkArc, nullptr, kNoVol, false, false},
    {atPakExe, WalkArc, nullptr, kNoVol, false, false},
    {atRar, WalkRar, Make<TUnRar>, VolumeRule::kNameFirstIsZero, true, false},
    {atRarExe, WalkRar, Make<TUnRar>, VolumeRule::kNameFirstIsZero, true, false},
    {atTar, WalkTar, Make<TUnTar>, kNoVol, false, false},
    {atTarGZip, nullptr, nullptr, kNoVol, false, false},
    {atUUE, WalkUue, Make<TUUDecode>, kNoVol, false, false},
    {atZip, WalkZip, Make<TUnZip>, kNoVol, false, true},
    {atZipExe, WalkZip, Make<TUnZip>, kNoVol, false, true},
    {atZipMV, WalkZip, Make<TUnZip>, kNoVol, false, true},
    {atZoo, WalkZoo, Make<TUnZoo>, kNoVol, false, false},
};
static_assert(sizeof(kFormats) / sizeof(kFormats[0]) == kArcTypeCount, "one row per archive type");

constexpr bool RowsInOrder() {
  for (int i = 0; i < kArcTypeCount; ++i)
    if (kFormats[i].type != i) return false;
  return true;
}

}  // namespace

const FormatInfo& FormatOf(TArcType type) {
  static_assert(RowsInOrder(), "rows in the order of TArcType");
  return type >= 0 && type < kArcTypeCount ? kFormats[type] : kFormats[atNA];
}

}  // namespace archive
