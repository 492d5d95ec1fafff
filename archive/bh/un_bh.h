// TUnBh: extracts BH archives (atBh, atBhExe): stored, LZ-Huffman (two
// window sizes) and deflated entries, enciphered ones with the traditional
// ZIP cipher.
#pragma once

#include "archive/un_base.h"

namespace archive {

struct BhHeader;

class TUnBh : public TUnBase {
 public:
  TUnBh();

 protected:
  void ExtractEntries(TFileStream32& in) override;
  // The 12-byte cipher header against the high byte of the entry's CRC-32
  // (or of its DOS time when flag bit 3 is set).
  bool VerifyPassword(const std::uint8_t* header, std::size_t size) override;

 private:
  void ExtractOne(TFileStream32& in, const TSelectionRecord& record);
  void DecodeData(TFileStream32& in, const BhHeader& h, std::int64_t packed);

  std::uint8_t check_byte_ = 0;
};

}  // namespace archive
