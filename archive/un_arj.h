// TUnArj: extracts ARJ archives (atArj, atArjExe).
#pragma once

#include <string>

#include "archive/un_base.h"

namespace archive {

struct ArjHeader;

class TUnArj : public TUnBase {
 public:
  TUnArj();

 protected:
  void ExtractEntries(TFileStream32& in) override;
  // Garbled entries: each data byte XORed with the next key character.
  void DecryptHook(std::uint8_t* data, std::size_t size) override;

 private:
  // Walks one volume's headers; false when the walk ended on a bad header.
  void SelectFromVolume(TFileStream32& in, std::int64_t start, bool& continues);
  void ExtractOne(TFileStream32& in, const TSelectionRecord& record);
  bool DecodeData(TFileStream32& in, const ArjHeader& h, std::int64_t data);
  bool ObtainPassword(const std::string& name);

  std::string kept_password_;  // the password of earlier garbled entries
  std::string key_;            // password plus the entry's modifier
  std::size_t key_pos_ = 0;
  bool garbling_ = false;
  bool garble_failed_ = false;
};

}  // namespace archive
