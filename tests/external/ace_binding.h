// Binds the stand-in ACE library (tests/ace_library) as the program's ACE
// library for one test: natively the one linked into this program, through
// the loader seam; on Windows the "unacev2.dll" beside this program, through
// the real loader. Released again when the test ends.
#pragma once

#include "ace_test_library.h"
#include "archive/external/external_libraries.h"

namespace ace_test {

// A loader that finds the stand-in ACE library and no other module.
archive::ModuleLoader StandInAceLoader();
// The stand-in library's log (of the copy that is bound).
Log& BoundLog();
void ResetBoundLog();

class AceBinding {
 public:
  AceBinding() {
    archive::ReleaseExternalLibraries();
    archive::LoadExternalLibraries({}, StandInAceLoader());
    ResetBoundLog();
  }
  ~AceBinding() { archive::ReleaseExternalLibraries(); }
  AceBinding(const AceBinding&) = delete;
  AceBinding& operator=(const AceBinding&) = delete;
  Log& log() { return BoundLog(); }
};

}  // namespace ace_test
