// E-mail and news views on any bytes: the result is a tail of the input's
// lines, never longer than the input with every line break made CR LF.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "mainwindow/mail_to_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  const auto lines = mainwindow::SplitTextLines(source);
  for (const std::string& out : {mainwindow::EmlToText(source), mainwindow::NewsToText(source)}) {
    if (out.size() > 2 * size + 2) std::abort();
    const auto kept = mainwindow::SplitTextLines(out);
    if (kept.size() > lines.size()) std::abort();
    // The kept lines are the last lines of the input.
    for (std::size_t i = 0; i < kept.size(); ++i)
      if (kept[kept.size() - 1 - i] != lines[lines.size() - 1 - i]) std::abort();
  }
  return 0;
}
