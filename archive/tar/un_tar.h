// TUnTar: extracts TAR archives (atTar).
#pragma once

#include "archive/un_base.h"

namespace archive {

class TUnTar : public TUnBase {
 public:
  TUnTar();

 protected:
  void ExtractEntries(TFileStream32& in) override;

 private:
  void ExtractOne(TFileStream32& in, const TSelectionRecord& record);
};

}  // namespace archive
