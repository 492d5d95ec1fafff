// TUnACE: ACE archives through the ACE library, which reads the archive and
// writes the files itself; our own walk of the headers tells which entries
// FileSpec selects, and the library's callbacks are answered so that only
// those are kept.
#pragma once

#include "archive/un_base.h"

namespace archive {

class TUnACE : public TUnBase {
 protected:
  void ExtractEntries(TFileStream32& in) override;
};

}  // namespace archive
