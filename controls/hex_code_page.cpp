/*
 * Maps the viewer's code page to and from its display names, and tells which pages are recoded
 * through the tables.
 */
#include "controls/hex_code_page.h"

namespace controls {

std::optional<ViewCodePage> ViewCodePageFromName(std::string_view name) {
  // Both names map to Windows-1251, but ViewCodePageName returns only the first, so a round trip
  // turns "Default" into "Windows-1251".
  if (name == "Windows-1251" || name == "Default") return ViewCodePage::Windows1251;
  if (name == "OEM 866") return ViewCodePage::Oem866;
  if (name == "KOI8-R") return ViewCodePage::Koi8r;
  if (name == "ISO 8859-5") return ViewCodePage::Iso88595;
  if (name == "Unicode") return ViewCodePage::Unicode;
  if (name == "UTF-8") return ViewCodePage::Utf8;
  return std::nullopt;
}

std::string_view ViewCodePageName(ViewCodePage page) {
  switch (page) {
    case ViewCodePage::Windows1251: return "Windows-1251";
    case ViewCodePage::Oem866: return "OEM 866";
    case ViewCodePage::Koi8r: return "KOI8-R";
    case ViewCodePage::Iso88595: return "ISO 8859-5";
    case ViewCodePage::Unicode: return "Unicode";
    case ViewCodePage::Utf8: return "UTF-8";
  }
  // Reached only for a value outside the enumerators; it falls back to the first page.
  return "Windows-1251";
}

// Only these three have tables. Windows-1251 bytes are shown as they are, and Unicode and UTF-8
// are decoded by their own paths in CharOfByte and CopyAsText.
std::optional<text::CodePage> RecodedPage(ViewCodePage page) {
  switch (page) {
    case ViewCodePage::Oem866: return text::CodePage::Oem866;
    case ViewCodePage::Koi8r: return text::CodePage::Koi8r;
    case ViewCodePage::Iso88595: return text::CodePage::Iso88595;
    default: return std::nullopt;
  }
}

}  // namespace controls
