/*
 * Maps viewer formats and code pages to menu item names and status panel texts, chooses a file's
 * format from its first bytes and extension, and chooses the display code page. DetectFormat
 * decides the loader's format, while codir and ChooseTextCodePage run after loading, on the bytes
 * that will actually be shown. Panel texts are returned by reference into the ViewTexts object.
 */
#include "mainwindow/view_format.h"

#include <cstdint>

#include "mainwindow/viewer_texts.h"
#include "os/path.h"
#include "text/codepages.h"
#include "text/cp1251_utf8.h"
#include "text/unicode_text.h"

namespace mainwindow {

std::string_view FormatItemName(ViewFormat format) {
  switch (format) {
    case ViewFormat::Text: return "TEXT2";
    case ViewFormat::EMail: return "EMail1";
    case ViewFormat::News: return "News1";
    case ViewFormat::Html: return "HTML1";
    case ViewFormat::Rtf: return "RTF1";
    case ViewFormat::Hex: return "mHex";
  }
  // Reached only for a value outside the enum, which falls back to text; the two panel functions
  // below do the same.
  return "TEXT2";
}

std::optional<ViewFormat> FormatFromItemName(std::string_view name) {
  // A linear search through FormatItemName keeps the two mappings inverse; an unknown name gives
  // nullopt.
  for (auto f : {ViewFormat::Text, ViewFormat::EMail, ViewFormat::News, ViewFormat::Html,
                 ViewFormat::Rtf, ViewFormat::Hex})
    if (FormatItemName(f) == name) return f;
  return std::nullopt;
}

const std::string& FormatPanelText(ViewFormat format) {
  const ViewerTexts& t = ViewTexts();
  switch (format) {
    case ViewFormat::Text: return t.format_text;
    case ViewFormat::EMail: return t.format_email;
    case ViewFormat::News: return t.format_news;
    case ViewFormat::Html: return t.format_html;
    case ViewFormat::Rtf: return t.format_rtf;
    case ViewFormat::Hex: return t.format_hex;
  }
  return t.format_text;
}

const std::string& CodePagePanelText(ViewCodePage page) {
  const ViewerTexts& t = ViewTexts();
  switch (page) {
    case ViewCodePage::Windows1251: return t.page_win;
    case ViewCodePage::Oem866: return t.page_dos;
    case ViewCodePage::Koi8r: return t.page_koi;
    case ViewCodePage::Iso88595: return t.page_iso;
    case ViewCodePage::Unicode: return t.page_unicode;
    case ViewCodePage::Utf8: return t.page_utf8;
  }
  return t.page_win;
}

std::string UpperExtension(std::string_view path) {
  const std::string name = os::NameOf(path);
  // rfind finds the last dot of the name part only, so "c.tar.gz" gives ".GZ".
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  return text::UpperCase(std::string_view(name).substr(dot));
}

ViewFormat DetectFormat(std::string_view head, std::string_view path) {
  // The head is cut to kFormatHeadSize whatever the caller passes.
  head = head.substr(0, kFormatHeadSize);
  if (head.size() >= 7) {
    constexpr std::string_view kLower = "{\\rtf1\\", kUpper = "{\\RTF1\\";
    bool rtf = true;
    // Each of the seven bytes may match either case at its own position, so a mixed "{\rTf1\" also
    // counts as RTF.
    for (std::size_t i = 0; i < 7 && rtf; ++i) rtf = head[i] == kLower[i] || head[i] == kUpper[i];
    if (rtf) return ViewFormat::Rtf;
  }
  // The first line is the run of leading bytes at or above 0x20, capped at 16 bytes; it ends at
  // the first CR, LF or other control byte.
  std::size_t first_line = 0;
  while (first_line < head.size() && first_line < 16 &&
         static_cast<std::uint8_t>(head[first_line]) >= 0x20)
    ++first_line;
  const std::string header = text::UpperCase(head.substr(0, first_line));
  const std::string ext = UpperExtension(path);
  // The HTML extensions are checked only here, so a file whose first byte is a control byte and
  // whose name ends in .htm falls through to Text.
  if (!header.empty()) {
    auto starts = [&](std::string_view p) { return header.compare(0, p.size(), p) == 0; };
    if (starts("<HTML>") || starts("<SCRIPT>") || starts("<HTML XMLNS") || starts("<!DOCTYPE HTML") ||
        ext == ".HTM" || ext == ".HTML")
      return ViewFormat::Html;
  }
  if (ext == ".NWS") return ViewFormat::News;
  if (ext == ".EML") return ViewFormat::EMail;
  return ViewFormat::Text;
}

std::string codir(std::string_view text) {
  if (text::IsUtf8WithLetters(text)) return "UTF-8";
  int oem = 0, iso = 0, koi = 0, win = 0;
  for (char ch : text) {
    switch (static_cast<std::uint8_t>(ch)) {
      case 0x8E: case 0xA0: case 0xA5: case 0xAE: ++oem; break;
      case 0xBE: case 0xD0: case 0xD5: case 0xDE: ++iso; break;
      case 0xC1: case 0xC5: case 0xCF: case 0xEF: ++koi; break;
      case 0xCE: case 0xE0: case 0xE5: case 0xEE: ++win; break;
      default: continue;
    }
    // Counting stops once any counter exceeds 100, which bounds the scan on long texts.
    if (oem > 100 || iso > 100 || koi > 100 || win > 100) break;
  }
  // Only a strictly larger count replaces the current choice, checked in the order OEM, KOI, ISO,
  // so ties go to the earlier page and all zeros give Windows-1251.
  std::string result = "Windows-1251";
  int best = win;
  if (best < oem) {
    result = "OEM 866";
    best = oem;
  }
  if (best < koi) {
    result = "KOI8-R";
    best = koi;
  }
  if (best < iso) result = "ISO 8859-5";
  return result;
}

bool HasUtf8Mark(std::string_view bytes) { return bytes.substr(0, text::kUtf8Mark.size()) == text::kUtf8Mark; }

ViewCodePage ChooseTextCodePage(std::string_view name, ViewCodePage current, std::string_view shown,
                                std::optional<ViewCodePage> declared) {
  if (name.empty() || name == "Default") {
    // With no code page named, the document's declared charset comes first, then the UTF-8 mark,
    // then the guess.
    if (declared) return *declared;
    if (HasUtf8Mark(shown)) return ViewCodePage::Utf8;
    return *controls::ViewCodePageFromName(codir(shown));
  }
  if (auto named = controls::ViewCodePageFromName(name)) return *named;
  return declared.value_or(current);
}

ViewCodePage ChooseHexCodePage(std::string_view name, ViewCodePage current) {
  return controls::ViewCodePageFromName(name).value_or(current);
}

}  // namespace mainwindow
