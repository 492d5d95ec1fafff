// TUnArc: extracts ARC and PAK archives (atArc, atArcExe): stored, packed
// (RLE90), squeezed, crunched (old, new hash, dynamic) and squashed entries.
// Entries garbled with a password are read with the first of `Passwords`
// under which the entry decodes to its CRC-16 (ARC marks no entry as
// garbled, so each candidate is tried by a decode that writes nothing).
#pragma once

#include <string>

#include <map>

#include "archive/un_base.h"

namespace archive {

struct ArcHeader;

class TUnArc : public TUnBase {
 public:
  TUnArc();

 protected:
  void ExtractEntries(TFileStream32& in) override;
  void DecryptHook(std::uint8_t* data, std::size_t size) override;

 private:
  void ExtractOne(TFileStream32& in, const TSelectionRecord& record);
  // Decodes the entry's data by its method; false when it did not decode.
  bool DecodeData(TFileStream32& in, const ArcHeader& h);
  // The password the entry's data is garbled with: "" when it needs none,
  // when `Passwords` is empty or when none of them fits.
  std::string FindArcPassword(TFileStream32& in, std::int64_t data_offset, const ArcHeader& h);

  std::string garble_key_;
  std::uint64_t garble_position_ = 0;
  std::map<std::int64_t, std::string> paths_;  // header offset -> name with its folders
};

}  // namespace archive
