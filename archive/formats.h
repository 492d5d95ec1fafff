// The table of archive formats: for each kind of archive, its listing walk,
// its extractor, how its volume number is found and whether its library
// opens the archive itself. The only place besides detection that tells the
// kinds apart.
#pragma once

#include <memory>

#include "archive/arc_types.h"

namespace archive {

class ListWalk;
class TUnBase;

// Where the number of a volume comes from.
enum class VolumeRule {
  kNone,           // single-volume formats: 0
  kNameFirstIsOne, // from the name, the first volume counts 1 (ARJ)
  kNameFirstIsZero // from the name, the first volume counts 0 (ACE, RAR)
};

struct FormatInfo {
  TArcType type;
  void (*walk)(ListWalk& w);             // nullptr: nothing to list
  std::unique_ptr<TUnBase> (*create)();  // nullptr: no extractor
  VolumeRule volume;
  bool opens_archive_itself;             // RAR, ACE and CAB libraries
  bool zip_cipher;                       // entries deciphered by the traditional ZIP cipher
};

// The row of `type`; a value outside the enumeration gets the atNA row.
const FormatInfo& FormatOf(TArcType type);

}  // namespace archive
