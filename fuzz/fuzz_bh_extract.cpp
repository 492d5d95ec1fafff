// TUnBh extraction of arbitrary bytes into a scratch folder, with a password
// for enciphered entries; nothing may be written outside it.
#include "archive/bh/un_bh.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Scratch& s = fuzz::Prepare(data, size, ".bh");
  archive::TUnBh reader;
  reader.Passwords = {"pw"};
  fuzz::ExtractConfined(reader, s, true);
  return 0;
}
