/*
 * Sets up the engine with a one-chunk scan buffer, appends errors as message, path and blank-line
 * triples, and builds the run's patterns from the request's query, case setting and pages.
 */
#include "engine/search_engine.h"

#include "os/path.h"

namespace engine {

SearchEngine::SearchEngine(SearchHost& host) : host_(host), scan_buffer_(kChunkSize) {}

void SearchEngine::AddError(std::string_view message, std::string_view path) {
  ErrorList.emplace_back(message);
  ErrorList.emplace_back(path);
  ErrorList.emplace_back();
}

bool SearchEngine::PreparePatterns() {
  PatternOptions options;
  options.CaseSensitive = Request.CaseSensitive;
  options.Pages = Request.Pages;
  return BuildPatterns(Request.Query, options, Patterns);
}

}  // namespace engine
