// Everything a file goes through before the memo shows it: format detection,
// the UTF-16 decoder (checked across block sizes), the conversions of each
// format with each code-page name (UTF-8 included), the code-page guess, the
// decoding into the view's UTF-16, and the match search and highlight ranges
// on the result: no match or range starts or ends inside a surrogate pair.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "mainwindow/match_search.h"
#include "mainwindow/view_format.h"
#include "mainwindow/view_loader.h"

using namespace mainwindow;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t flags = data[0];
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t nul = rest.find('\0');
  std::string query = rest.substr(0, nul == std::string::npos ? 0 : std::min<std::size_t>(nul, 40));
  const std::string file = nul == std::string::npos ? rest : rest.substr(nul + 1);

  DetectFormat(file, (flags & 1) ? "x.htm" : "x.eml");
  const std::string utf16 = DecodeUtf16(file);
  if (utf16.size() > file.size()) std::abort();
  static constexpr std::size_t kBlocks[] = {2, 3, 5, 16};
  const std::string blocked = DecodeUtf16(file, kBlocks[(flags >> 1) & 3]);
  if (blocked.size() > file.size()) std::abort();

  static constexpr ViewFormat kFormats[] = {ViewFormat::Text, ViewFormat::EMail, ViewFormat::News,
                                            ViewFormat::Html, ViewFormat::Rtf};
  static constexpr const char* kPages[] = {"", "Unicode", "OEM 866", "KOI8-R", "ISO 8859-5", "0", "UTF-8",
                                           "Windows-1251"};
  const ViewedText view = ConvertViewText(kFormats[(flags >> 3) % 5], file, kPages[(flags >> 5) & 7],
                                          (flags & 4) ? ViewCodePage::Utf8 : ViewCodePage::Windows1251);
  if (view.text.find(u'\0') != std::u16string::npos) std::abort();
  codir(file);
  // Decoded UTF-8 never holds more units than the bytes it came from.
  if (DecodeForView(file, ViewCodePage::Utf8).size() > file.size()) std::abort();
  const std::u16string_view shown = view.text;
  auto inside_pair = [&](std::size_t at) {
    return at > 0 && at < shown.size() && shown[at] >= 0xDC00 && shown[at] <= 0xDFFF && shown[at - 1] >= 0xD800 &&
           shown[at - 1] <= 0xDBFF;
  };

  const bool case_sensitive = flags & 1;
  const auto terms = NavigationTerms(query, case_sensitive);
  std::size_t from = 0;
  for (int steps = 0; steps < 64; ++steps) {
    const auto m = FindNextMatch(view.text, from, terms);
    if (!m) break;
    if (m->length == 0 || m->start < from || m->start + m->length > view.text.size()) std::abort();
    if (inside_pair(m->start) || inside_pair(m->start + m->length)) std::abort();
    from = m->start + m->length;
  }
  std::size_t back = view.text.size();
  for (int steps = 0; steps < 64; ++steps) {
    const auto m = FindPreviousMatch(view.text, back, terms);
    if (!m) break;
    if (m->length == 0 || m->start + m->length > back) std::abort();
    if (inside_pair(m->start) || inside_pair(m->start + m->length)) std::abort();
    back = m->start;
  }
  std::size_t covered = 0;
  for (const auto& r : HighlightRanges(view.text, engine::HighlightWordsFor(query, case_sensitive))) {
    if (r.length == 0 || r.start < covered || r.start + r.length > view.text.size()) std::abort();
    if (inside_pair(r.start) || inside_pair(r.start + r.length)) std::abort();
    covered = r.start + r.length;
  }
  return 0;
}
