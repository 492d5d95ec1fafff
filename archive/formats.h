// The table of archive formats: for each kind of archive, its listing walk
// and its extractor. The only place besides detection (which also tells how
// a kind's volumes are numbered) that tells the kinds apart; what a reader
// is like (its library opens the archive, its entries use the ZIP cipher)
// the reader says itself.
#pragma once

#include <memory>
#include <string>

#include "archive/arc_types.h"

namespace archive {

class ListWalk;
class TUnBase;

struct FormatInfo {
  TArcType type;
  void (*walk)(ListWalk& w);             // nullptr: nothing to list
  std::unique_ptr<TUnBase> (*create)();  // nullptr: no extractor
};

// The row of `type`; a value outside the enumeration gets the atNA row.
const FormatInfo& FormatOf(TArcType type);

// The file-name extensions archives of `type` usually carry, lower case,
// without the dot, separated by ";"; "" for a kind nothing is listed of and
// for self-extractors (their ".exe" is every program's).
const char* ExtensionsOf(TArcType type);

// A mask list ("*.ace;*.arc;...") with every extension of the kinds that are
// listed, each once, in the order of TArcType.
std::string ListedArchivesMask();

}  // namespace archive
