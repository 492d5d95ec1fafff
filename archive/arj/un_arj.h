// TUnArj: extracts ARJ archives (atArj, atArjExe).
#pragma once

#include <memory>
#include <string>
#include <vector>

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
  // Walks one volume's headers; `continues` tells whether the main header
  // announces a next volume.
  void SelectFromVolume(TFileStream32& in, std::int64_t start, int volume, bool& continues);
  // The stream of volume `n`: `first` for 0, the following volumes opened on
  // first use (OnNextVolume may rename or cancel); nullptr when it cannot be
  // opened.
  TFileStream32* Volume(TFileStream32& first, int n);
  void ExtractOne(TFileStream32& in, const TSelectionRecord& record);
  bool DecodeData(TFileStream32& in, const ArjHeader& h, std::int64_t data, std::uint32_t& crc);
  // Appends the parts of an entry continued in the following volumes; false
  // when a part is missing, does not fit or fails its check.
  bool ExtractContinuation(TFileStream32& first, int volume, const ArjHeader& h);
  bool ObtainPassword(const std::string& name);
  void SetKey(std::uint8_t modifier);

  std::string kept_password_;  // the password of earlier garbled entries
  std::string key_;            // password plus the entry's modifier
  std::size_t key_pos_ = 0;
  bool garbling_ = false;
  bool garble_failed_ = false;
  std::vector<std::unique_ptr<TFileStream32>> volumes_;  // volumes 1.. as opened
};

// The name of volume `n` (1..) of a set whose first volume is `first`:
// "x.arj" -> "x.a01", "x.a02", ... "x.a99", "x.100", ...
std::string ArjVolumeName(const std::string& first, int n);

}  // namespace archive
