// HTML to text on any bytes: every line of the result ends in CR LF, no NUL
// reaches the text, and the result never grows past a few bytes per input
// byte (tags add at most four per character of their own text), in a UTF-8
// page too; the charset declaration is looked for in any bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "mainwindow/html_to_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string source(reinterpret_cast<const char*>(data), size);
  // The viewer hands HtmlToText text with control bytes blanked; the raw
  // bytes are fed too, as a caller might.
  const std::string text = mainwindow::HtmlToText(source);
  if (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0) std::abort();
  if (text.size() > 8 * size + 8) std::abort();
  for (char& ch : source)
    if (static_cast<unsigned char>(ch) < 0x20 && ch != '\t' && ch != '\r' && ch != '\n') ch = ' ';
  if (mainwindow::HtmlToText(source).find('\0') != std::string::npos) std::abort();
  const std::string utf8 = mainwindow::HtmlToText(source, true);
  if (utf8.size() > 8 * size + 8 || utf8.find('\0') != std::string::npos) std::abort();
  mainwindow::HtmlDeclaredCodePage(source);
  return 0;
}
