// The viewer's display code page: what the shown file's bytes are taken to
// be. The text and hex views both turn bytes into Windows-1251 through it.
#pragma once

#include <optional>
#include <string_view>

#include "text/codepages.h"

namespace controls {

enum class ViewCodePage { Windows1251, Oem866, Koi8r, Iso88595, Unicode };

// "Windows-1251" (and "Default"), "OEM 866", "KOI8-R", "ISO 8859-5",
// "Unicode"; anything else (empty, "0") names no code page.
std::optional<ViewCodePage> ViewCodePageFromName(std::string_view name);
std::string_view ViewCodePageName(ViewCodePage page);

// The single-byte code pages recoded through the tables; none for
// Windows-1251 and Unicode.
std::optional<text::CodePage> RecodedPage(ViewCodePage page);

}  // namespace controls
