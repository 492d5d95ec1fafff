// The viewer's display code page: what the shown file's bytes are taken to
// be. The text view decodes the bytes into its Unicode text through it; the
// hex view shows and searches one byte per cell in it.
#pragma once

#include <optional>
#include <string_view>

#include "text/codepages.h"

namespace controls {

enum class ViewCodePage { Windows1251, Oem866, Koi8r, Iso88595, Unicode, Utf8 };

// "Windows-1251" (and "Default"), "OEM 866", "KOI8-R", "ISO 8859-5",
// "Unicode" (UTF-16), "UTF-8"; anything else (empty, "0") names no code page.
std::optional<ViewCodePage> ViewCodePageFromName(std::string_view name);
std::string_view ViewCodePageName(ViewCodePage page);

// The single-byte code pages recoded through the tables; none for
// Windows-1251, Unicode and UTF-8.
std::optional<text::CodePage> RecodedPage(ViewCodePage page);

}  // namespace controls
