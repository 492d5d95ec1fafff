// TUnZoo: extracts ZOO archives (atZoo): stored, LZW and -lh5- coded entries.
#pragma once

#include "archive/un_base.h"

namespace archive {

struct ZooEntry;

class TUnZoo : public TUnBase {
 public:
  TUnZoo();

 protected:
  void ExtractEntries(TFileStream32& in) override;

 private:
  void ExtractOne(TFileStream32& in, const TSelectionRecord& record);
  void DecodeData(TFileStream32& in, const ZooEntry& z);
};

}  // namespace archive
