// TUUDecode: extracts the file carried in a uuencoded or xxencoded text
// (atUUE). The whole input is one entry; FileSpec is not consulted.
#pragma once

#include "archive/un_base.h"

namespace archive {

class TUUDecode : public TUnBase {
 public:
  TUUDecode();

  int MaxHeaderLines = 100;  // lines searched for the "begin" line

 protected:
  void ExtractEntries(TFileStream32& in) override;
};

}  // namespace archive
