// TUnRar: RAR archives through the RAR library. Our own walk of the block
// headers decides which entries FileSpec selects; the library decodes and
// writes each one to the target path the run gives it, and passes the data
// to our callback for the CRC verdict and progress.
#pragma once

#include "archive/un_base.h"

namespace archive {

class TUnRar : public TUnBase {
 public:
  // The message of a library result code; 0 for codes that have none.
  static int ResultMessage(int code);

 protected:
  void ExtractEntries(TFileStream32& in) override;

 private:
  struct Library;
  void PreScan();
  void ExtractWithLibrary(const struct RarLibrary& lib);
  int OnCallback(unsigned msg, std::intptr_t p1, std::intptr_t p2);

  int selected_ = 0;     // entries the walk selected
  bool testing_ = false; // the run tests instead of extracting
  std::vector<std::string> dirs_to_create_;
};

}  // namespace archive
