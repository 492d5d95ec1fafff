#include "cli/query_arg.h"

#include "cli/output.h"
#include "engine/query.h"
#include "text/cp1251_utf8.h"

namespace cli {

// Walks the text one code point at a time, and NextUtf8 gives each sequence's length. Any
// malformed sequence rejects the whole argument; an empty query passes.
bool QueryIsUtf8(const char* arg) {
  const std::string_view text(arg);
  char32_t cp;
  for (std::size_t i = 0, len = 0; i < text.size(); i += len)
    if (!text::NextUtf8(text, i, cp, len)) return false;
  return true;
}

// It writes the refusal itself, so callers need only return their exit status.
bool QueryFitsChosenPages(const engine::SearchRequest& request) {
  if (engine::AnyChosenEncodingHolds(request.Query, request.Pages)) return true;
  Write(stderr, kQueryCodePageRefusal);
  return false;
}

}  // namespace cli
