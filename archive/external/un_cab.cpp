#include "archive/external/un_cab.h"

#include "archive/external/external_libraries.h"
#include "archive/messages.h"

namespace archive {

TUnCab::TUnCab() = default;
TUnCab::~TUnCab() = default;

void TUnCab::ExtractEntries(TFileStream32&) {
  const CabLibrary* lib = CabLibraryEntries();
  if (!lib) RaiseError(ArchiveFile(), msgCabinetNotFound);
}

}  // namespace archive
