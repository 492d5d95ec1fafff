// TUnArc extraction of arbitrary bytes into a scratch folder, with a garble
// password to try; nothing may be written outside it.
#include "archive/arc/un_arc.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Scratch& s = fuzz::Prepare(data, size, ".arc");
  archive::TUnArc reader;
  reader.Passwords = {"SECRET"};
  fuzz::ExtractConfined(reader, s, true);
  return 0;
}
