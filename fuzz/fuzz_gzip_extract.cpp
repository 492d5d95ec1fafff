// TUnGZip extraction of arbitrary bytes into a scratch folder; nothing may be
// written outside it.
#include "archive/un_gzip.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Scratch& s = fuzz::Prepare(data, size, size % 2 ? ".gz" : ".Z");
  archive::TUnGZip reader;
  reader.SetArchiveFile(s.archive);
  reader.FileSpec = {"*.*"};
  reader.SetExtractDir(s.out);
  reader.CreateStoredDirs = true;
  reader.AsciiTranslation = size % 3 == 0;
  reader.OnNestedTarFile = [](archive::TArcCommon&, const std::string&, bool& untar) { untar = true; };
  // Streams may legitimately expand a thousandfold and more; a run is cut
  // off after a few hundred written blocks so each input stays quick.
  int blocks = 0;
  reader.OnProgress = [&](archive::TArcCommon& sender, std::uint8_t, std::uint8_t) {
    if (++blocks > 400) sender.SetCancelled(true);
  };
  reader.Extract();
  fuzz::CheckConfined();
  return 0;
}
