// Archive kinds the engine tells apart, and the small enumerations every
// archive component shares.
#pragma once

#include <string>
#include <vector>

namespace archive {

// Kinds of archive, in their fixed order (the ordinal values 0 to 32 are part
// of the interface: callers keep them in lists and settings).
enum TArcType : int {
  atNA,
  atUnsupported,
  atFileOpenErr,
  atUnknown,
  atAce,
  atAceExe,
  atArc,
  atArcExe,
  atArj,
  atArjExe,
  atBh,
  atBhExe,
  atCab,
  atGZip,
  atHA,
  atJar,
  atJarExe,
  atLha,
  atLhaExe,
  atLzh,
  atLzhExe,
  atMsGZ,
  atPak,
  atPakExe,
  atRar,
  atRarExe,
  atTar,
  atTarGZip,
  atUUE,
  atZip,
  atZipExe,
  atZipMV,
  atZoo,
};
constexpr int kArcTypeCount = atZoo + 1;

// "atZip" for atZip; "?" for a value outside the enumeration.
const char* ArcTypeName(TArcType type);

// True for atNA, atUnsupported, atFileOpenErr and atUnknown: nothing to list.
bool IsNotAnArchive(TArcType type);
// ZIP family (atZip, atZipExe, atZipMV) and JAR family (atJar, atJarExe).
bool IsZipType(TArcType type);

enum TOverwriteMode { omOverwrite, omSkip };
enum TDateAttribute { daFileDate, daSysDate, daMaxFileDate };
enum TCpuType { cptAuto, cpt80286, cpt80386, cpt80486 };

// Date-time value: days since 1899-12-30, the fraction is the time of day.
using TDateTime = double;

// String lists (FileSpec, Passwords, listings).
using TStrings = std::vector<std::string>;

}  // namespace archive
