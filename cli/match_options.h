// Options that say how file contents are matched, shared by `scan` and `search`.
#pragma once

#include <string>

#include "engine/search_request.h"

namespace cli {

// "win,oem,koi,iso,uni" or any part of it; false on an unknown name.
bool ParseCodePages(const std::string& list, engine::CodePageChoice& pages);

enum class OptionResult { NotMine, Taken, Bad };

// Takes --cp LIST, --case, --text-only and --rtf at argv[i] (moving i past
// a value it consumes).
OptionResult TakeMatchOption(int argc, char** argv, int& i, engine::SearchRequest& request);

}  // namespace cli
