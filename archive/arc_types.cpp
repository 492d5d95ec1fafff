/*
 * Maps archive kinds to their enumerator names and sorts them into the non-archive and ZIP/JAR
 * groups.
 */
#include "archive/arc_types.h"

namespace archive {

const char* ArcTypeName(TArcType type) {
  // The entries follow the enumeration's order, so a kind's ordinal is its index; the range check
  // below keeps other values from reading past the table.
  static const char* const kNames[kArcTypeCount] = {
      "atNA",     "atUnsupported", "atFileOpenErr", "atUnknown", "atAce",   "atAceExe",
      "atArc",    "atArcExe",      "atArj",         "atArjExe",  "atBh",    "atBhExe",
      "atCab",    "atGZip",        "atHA",          "atJar",     "atJarExe", "atLha",
      "atLhaExe", "atLzh",         "atLzhExe",      "atMsGZ",    "atPak",   "atPakExe",
      "atRar",    "atRarExe",      "atTar",         "atTarGZip", "atUUE",   "atZip",
      "atZipExe", "atZipMV",       "atZoo"};
  if (type < 0 || type >= kArcTypeCount) return "?";
  return kNames[type];
}

bool IsNotAnArchive(TArcType type) {
  return type == atNA || type == atUnsupported || type == atFileOpenErr || type == atUnknown;
}

bool IsZipType(TArcType type) {
  return type == atZip || type == atZipExe || type == atZipMV || type == atJar || type == atJarExe;
}

}  // namespace archive
