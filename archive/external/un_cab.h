// TUnCab: Microsoft cabinets through the system's cabinet library (its FDI
// interface). The library reads the cabinet through our file callbacks and
// hands each file's data to our write callback, so every byte lands through
// the run's own output (confined target, CRC-free verdict, progress).
#pragma once

#include "archive/un_base.h"

namespace archive {

class TUnCab : public TUnBase {
 public:
  TUnCab();
  ~TUnCab() override;

 protected:
  void ExtractEntries(TFileStream32& in) override;
};

}  // namespace archive
