#include "archive/external/un_ace.h"

#include "archive/external/external_libraries.h"
#include "archive/messages.h"

namespace archive {

void TUnACE::ExtractEntries(TFileStream32&) {
  const AceLibrary* lib = AceLibraryEntries();
  if (!lib) {
    ReportError(ArchiveFile(), "", msgAceNotFound);
    return;
  }
}

}  // namespace archive
