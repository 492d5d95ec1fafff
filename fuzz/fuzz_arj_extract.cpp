// TUnArj extraction of arbitrary bytes into a scratch folder; nothing may be
// written outside it.
#include "archive/arj/un_arj.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Scratch& s = fuzz::Prepare(data, size, ".arj");
  archive::TUnArj reader;
  reader.OnGetPassword = [](archive::TArcCommon&, const std::string&, std::string& p, bool& again) {
    p = "SECRET";
    again = true;
  };
  fuzz::ExtractConfined(reader, s, true);
  return 0;
}
