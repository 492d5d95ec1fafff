// ZIP extraction of arbitrary bytes into a scratch folder; nothing may be
// written outside it.
#include "archive/zip/un_zip.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Scratch& s = fuzz::Prepare(data, size, size % 2 ? ".zip" : ".jar");
  archive::TUnZip unzip;
  unzip.Passwords = {"secret"};
  unzip.OnGetPassword = [](archive::TArcCommon&, const std::string&, std::string& p, bool& again) {
    p = "secret";
    again = true;
  };
  fuzz::ExtractConfined(unzip, s, false);
  return 0;
}
