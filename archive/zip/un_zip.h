// TUnZip and TUnJar: the ZIP and JAR readers.
#pragma once

#include <cstdint>
#include <vector>

#include "archive/un_base.h"

namespace archive {

class TUnZip : public TUnBase {
 public:
  TUnZip();

 protected:
  void ExtractEntries(TFileStream32& in) override;
  bool VerifyPassword(const std::uint8_t* header, std::size_t size) override;
  // The attribute an entry gets: the low byte of the external attributes.
  virtual std::uint32_t EntryAttributes(const std::string& name, std::uint32_t external) const;

 private:
  struct Entry;
  void SelectFromCentral(TFileStream32& in);
  void SelectFromLocal(TFileStream32& in);
  void ExtractOne(TFileStream32& in, const TSelectionRecord& record, bool central);
  bool DecodeData(TFileStream32& in, const Entry& e);

  std::uint8_t check_byte_ = 0;
};

class TUnJar : public TUnZip {
 protected:
  // A name without a file part is a folder (0x10), anything else a file (0x20).
  std::uint32_t EntryAttributes(const std::string& name, std::uint32_t external) const override;
};

}  // namespace archive
