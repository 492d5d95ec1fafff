// E-mail and news views on any bytes: the plain forms give a tail of the
// input's lines, never longer than the input with every line break made
// CR LF; the MIME forms (transfer encodings, charsets, encoded words, nested
// multiparts) stay within a bound of the input's size, and what they turn
// into UTF-8 is well-formed.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "mainwindow/mail_to_text.h"
#include "text/cp1251_utf8.h"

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
  for (bool decode : {false, true}) {
    for (const auto& mail : {mainwindow::EmlToText(source, decode), mainwindow::NewsToText(source, decode)}) {
      // No blow-up: an HTML part's text grows at most eightfold, and a byte
      // of a single-byte page is at most three bytes of UTF-8.
      if (mail.text.size() > 32 * size + 64) std::abort();
      if (mail.declared && !decode) std::abort();
      if (mail.declared == controls::ViewCodePage::Utf8)
        for (std::size_t i = 0, len = 0; i < mail.text.size(); i += len) {
          char32_t cp;
          if (!text::NextUtf8(mail.text, i, cp, len)) std::abort();
        }
    }
  }
  return 0;
}
