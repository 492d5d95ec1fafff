// TUnLha: extracts LHA/LZH archives (atLha, atLhaExe, atLzh, atLzhExe).
#pragma once

#include "archive/un_base.h"

namespace archive {

class TUnLha : public TUnBase {
 public:
  TUnLha();

 protected:
  void ExtractEntries(TFileStream32& in) override;

 private:
  void ExtractOne(TFileStream32& in, const TSelectionRecord& record);
};

}  // namespace archive
