// TUnGZip extraction of arbitrary bytes into a scratch folder; nothing may be
// written outside it.
#include "archive/gzip/un_gzip.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Scratch& s = fuzz::Prepare(data, size, size % 2 ? ".gz" : ".Z");
  archive::TUnGZip reader;
  reader.AsciiTranslation = size % 3 == 0;
  reader.OnNestedTarFile = [](archive::TArcCommon&, const std::string&, bool& untar) { untar = true; };
  fuzz::ExtractConfined(reader, s, true);
  return 0;
}
