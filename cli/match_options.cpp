/*
 * Reads the matching options that `scan` and `search` share into an engine::SearchRequest, one
 * argv slot at a time. It returns NotMine for anything else so the command can try its own
 * options.
 */
#include "cli/match_options.h"

namespace cli {

bool ParseCodePages(const std::string& list, engine::CodePageChoice& pages) {
  // Every page starts off, so only the named ones end up chosen; on failure, pages keeps whatever
  // was set before the bad name.
  pages = engine::CodePageChoice{false, false, false, false, false, false};
  std::size_t start = 0;
  // The <= lets the piece after the last comma be parsed. An empty list or a trailing comma yields
  // an empty name and fails. Example: "win,utf8" gives win at 0..3, then utf8 at 4..8, start
  // becomes 9 > 8 and the loop ends.
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    std::string name = list.substr(start, end - start);
    if (name == "win") pages.Windows1251 = true;
    else if (name == "oem") pages.Oem866 = true;
    else if (name == "koi") pages.Koi8r = true;
    else if (name == "iso") pages.Iso88595 = true;
    else if (name == "uni") pages.Unicode = true;
    else if (name == "utf8") pages.Utf8 = true;
    else return false;
    start = end + 1;
  }
  return true;
}

OptionResult TakeMatchOption(int argc, char** argv, int& i, engine::SearchRequest& request) {
  const std::string arg = argv[i];
  if (arg == "--cp") {
    // A missing value or an unknown page name makes the whole option Bad, and i is left on --cp.
    if (i + 1 >= argc || !ParseCodePages(argv[i + 1], request.Pages)) return OptionResult::Bad;
    ++i;
  } else if (arg == "--case") {
    request.CaseSensitive = true;
  } else if (arg == "--text-only") {
    request.TextOnly = true;
  } else if (arg == "--rtf") {
    request.Rtf = true;
  } else {
    // i stays unchanged, so the caller's own parser sees the same argument.
    return OptionResult::NotMine;
  }
  return OptionResult::Taken;
}

}  // namespace cli
