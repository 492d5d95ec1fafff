// TUnRar: RAR archives through the RAR library. Our own walk of the block
// headers decides which entries FileSpec selects; the library decodes and
// writes each one to the target path the run gives it, and passes the data
// to our callback for the CRC verdict and progress.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "archive/un_base.h"

namespace archive {

class TUnRar : public TUnBase {
 public:
  // The message of a library result code; 0 for codes that have none.
  static int ResultMessage(int code);

 protected:
  void ExtractEntries(TFileStream32& in) override;
  // The library opens the archive itself.
  bool OpensArchiveItself() const override { return true; }

 private:
  struct Library;
  // Walks one volume's headers: selects its entries for the run and
  // numbers them on from the volumes before. False when it cannot be opened.
  bool PreScan(const std::string& volume, bool first_volume);
  void ExtractWithLibrary(const struct RarLibrary& lib);
  int OnCallback(unsigned msg, std::intptr_t p1, std::intptr_t p2);

  // Entries in the order the library reports them: every header but those
  // continuing a file from the previous volume.
  std::set<std::int64_t> wanted_;    // ordinals of the selected entries
  std::int64_t next_ordinal_ = 0;    // of the next header a pre-scan meets
  bool testing_ = false;             // the run tests instead of extracting
  // The last part of a file split over volumes carries the whole file's CRC:
  // a pre-scan of the next volume takes it from the part continuing there.
  bool continued_crc_seen_ = false;
  std::uint32_t continued_crc_ = 0;
  std::vector<std::string> dirs_to_create_;
};

}  // namespace archive
