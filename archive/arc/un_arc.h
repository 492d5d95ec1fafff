// TUnArc: extracts ARC and PAK archives (atArc, atArcExe): stored, packed
// (RLE90), squeezed, crunched (old, new hash, dynamic) and squashed entries.
#pragma once

#include "archive/un_base.h"

namespace archive {

struct ArcHeader;

class TUnArc : public TUnBase {
 public:
  TUnArc();

 protected:
  void ExtractEntries(TFileStream32& in) override;

 private:
  void ExtractOne(TFileStream32& in, const TSelectionRecord& record);
  // Decodes the entry's data by its method; false when it did not decode.
  bool DecodeData(TFileStream32& in, const ArcHeader& h);
};

}  // namespace archive
