/*
 * Maps every TArcType to its row of listing walk and reader factory, and each listed kind to its
 * usual file extensions. FormatOf indexes the table directly by the type's ordinal, and a
 * compile-time check ties that ordinal to the table's order. ExtensionsOf consults the same table,
 * so a kind without a walk yields no extensions. ListedArchivesMask joins the extensions of all
 * types into one mask list with duplicates dropped.
 */
#include "archive/formats.h"

#include <string_view>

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

// Gives each reader class a plain function that a row can hold as its create pointer; each call
// yields a new default-constructed reader.
template <class Reader>
std::unique_ptr<TUnBase> Make() {
  return std::make_unique<Reader>();
}

// In the order of TArcType: row n describes the type of ordinal n.
constexpr FormatInfo kFormats[] = {
    {atNA, nullptr, nullptr},
    {atUnsupported, nullptr, nullptr},
    {atFileOpenErr, nullptr, nullptr},
    {atUnknown, nullptr, nullptr},
    {atAce, WalkAce, Make<TUnACE>},
    {atAceExe, WalkAce, Make<TUnACE>},
    {atArc, WalkArc, Make<TUnArc>},
    {atArcExe, WalkArc, Make<TUnArc>},
    {atArj, WalkArj, Make<TUnArj>},
    {atArjExe, WalkArj, Make<TUnArj>},
    {atBh, WalkBh, Make<TUnBh>},
    {atBhExe, WalkBh, Make<TUnBh>},
    {atCab, WalkCab, Make<TUnCab>},
    {atGZip, WalkGzip, Make<TUnGZip>},
    {atHA, WalkHa, nullptr},
    {atJar, WalkZip, Make<TUnJar>},
    {atJarExe, WalkZip, Make<TUnJar>},
    {atLha, WalkLha, Make<TUnLha>},
    {atLhaExe, WalkLha, Make<TUnLha>},
    {atLzh, WalkLha, Make<TUnLha>},
    {atLzhExe, WalkLha, Make<TUnLha>},
    {atMsGZ, nullptr, nullptr},
    {atPak, WalkArc, nullptr},
    {atPakExe, WalkArc, nullptr},
    {atRar, WalkRar, Make<TUnRar>},
    {atRarExe, WalkRar, Make<TUnRar>},
    {atTar, WalkTar, Make<TUnTar>},
    {atTarGZip, nullptr, nullptr},
    {atUUE, WalkUue, Make<TUUDecode>},
    {atZip, WalkZip, Make<TUnZip>},
    {atZipExe, WalkZip, Make<TUnZip>},
    {atZipMV, WalkZip, Make<TUnZip>},
    {atZoo, WalkZoo, Make<TUnZoo>},
};
// Together with RowsInOrder this keeps FormatOf's direct indexing valid: a TArcType value without
// its own row in its own place fails to compile.
static_assert(sizeof(kFormats) / sizeof(kFormats[0]) == kArcTypeCount, "one row per archive type");

constexpr bool RowsInOrder() {
  for (int i = 0; i < kArcTypeCount; ++i)
    if (kFormats[i].type != i) return false;
  return true;
}

struct KindExtensions {
  TArcType type;
  const char* extensions;
};

// Only kinds with a listing walk; tests check that each of them is here.
constexpr KindExtensions kExtensions[] = {
    {atAce, "ace"}, {atArc, "arc"},  {atArj, "arj"},   {atBh, "bh"},       {atCab, "cab"},
    {atGZip, "gz;tgz;taz;z"},        {atHA, "ha"},     {atJar, "jar"},     {atLha, "lha"},
    {atLzh, "lzh"}, {atPak, "pak"},  {atRar, "rar"},   {atTar, "tar"},     {atUUE, "uue;uu;xxe"},
    {atZip, "zip"}, {atZipMV, "zip"}, {atZoo, "zoo"},
};

}  // namespace

const char* ExtensionsOf(TArcType type) {
  for (const KindExtensions& k : kExtensions)
    if (k.type == type) return FormatOf(type).walk ? k.extensions : "";
  return "";
}

std::string ListedArchivesMask() {
  std::string mask;
  // seen holds each extension already used, enclosed in semicolons, and starts with ";" so a
  // lookup of ";zip;" matches whole extensions only; atZipMV's "zip" is thus skipped after
  // atZip's.
  std::string seen = ";";
  for (int type = 0; type < kArcTypeCount; ++type) {
    std::string_view rest = ExtensionsOf(static_cast<TArcType>(type));
    while (!rest.empty()) {
      const std::size_t end = rest.find(';');
      const std::string_view extension = rest.substr(0, end);
      // With no further ";", substr(0, npos) took the whole rest and rest becomes empty, ending
      // the loop; "gz;tgz;taz;z" yields gz, tgz, taz and z in turn.
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
      if (seen.find(";" + std::string(extension) + ";") != std::string::npos) continue;
      seen.append(extension).append(";");
      if (!mask.empty()) mask += ';';
      mask.append("*.").append(extension);
    }
  }
  return mask;
}

const FormatInfo& FormatOf(TArcType type) {
  static_assert(RowsInOrder(), "rows in the order of TArcType");
  // An out-of-range value, e.g. a negative one, gets the atNA row, whose walk and create are both
  // nullptr.
  return type >= 0 && type < kArcTypeCount ? kFormats[type] : kFormats[atNA];
}

}  // namespace archive
