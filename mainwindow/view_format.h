// The viewer's formats and display code pages: which format a file is shown
// in, the code-page guess, and the status panel texts of both.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "controls/hex_code_page.h"

namespace mainwindow {

using controls::ViewCodePage;

// The five format items of the view menu and the hex switch.
enum class ViewFormat { Text, EMail, News, Html, Rtf, Hex };

// The menu item's component name ("TEXT2", "EMail1", "News1", "HTML1",
// "RTF1", "mHex") and back.
std::string_view FormatItemName(ViewFormat format);
std::optional<ViewFormat> FormatFromItemName(std::string_view name);

// Status panel 3 ("Text", "E-Mail", "News", "HTML", "RTF", "HEX").
const std::string& FormatPanelText(ViewFormat format);
// Status panel 4 ("WIN", "DOS", "KOI", "ISO", "Unicode", "UTF-8").
const std::string& CodePagePanelText(ViewCodePage page);

// How many leading bytes format detection reads.
inline constexpr std::size_t kFormatHeadSize = 100;

// The file name's extension from its last ".", dot included, upper-cased;
// empty when the name has no dot.
std::string UpperExtension(std::string_view path);

// Format of a file from its first bytes (`head`, at most kFormatHeadSize)
// and its name: RTF by signature, HTML by its first line or extension, news
// and e-mail by extension, text otherwise.
ViewFormat DetectFormat(std::string_view head, std::string_view path);

// Guesses the code page of a text: "UTF-8" when it is well-formed UTF-8
// holding letters beyond ASCII; otherwise from the counts of О, а, е, о in
// each code page: "Windows-1251", "OEM 866", "KOI8-R" or "ISO 8859-5".
std::string codir(std::string_view text);

// Whether the bytes begin with the UTF-8 byte-order mark.
bool HasUtf8Mark(std::string_view bytes);

// The display code page after a file is loaded as text: an empty name or
// "Default" takes the charset the document declares (`declared`), else
// UTF-8 for a text behind the UTF-8 mark, else the guess of codir; a known
// name is taken; any other name ("0") takes the declared charset or keeps
// `current`.
ViewCodePage ChooseTextCodePage(std::string_view name, ViewCodePage current, std::string_view shown,
                                std::optional<ViewCodePage> declared = std::nullopt);
// The same for the hex view, which never guesses: a known name is taken,
// anything else keeps `current`.
ViewCodePage ChooseHexCodePage(std::string_view name, ViewCodePage current);

}  // namespace mainwindow
