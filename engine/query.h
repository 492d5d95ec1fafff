// The query language: normalisation, term lines, encodings to try, the
// highlight words of the viewer and the query history.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/encoding.h"

namespace engine {

// Normalises the query: operators collapsed and trimmed, every "+" a line
// break and every "-" the start of a NOT line.
std::string clplus(std::string_view query);

struct ParsedQuery {
  std::string Normalised;
  // One entry per term line; an OR line ends with ",", a NOT line starts with "-".
  std::vector<std::string> TermList;
  int NotCount = 0;
  bool NonAscii = false;
  std::vector<Encoding> EncodingList;
};

std::vector<Encoding> BuildEncodingList(bool non_ascii, const CodePageChoice& pages);

// Normalises and splits the query; false when there is nothing to search
// (an empty normalised query or no encoding to try).
bool ParseQuery(std::string_view query, const CodePageChoice& pages, ParsedQuery& out);

struct HighlightWord {
  std::string Word;
  bool MatchCase = false;
  bool operator==(const HighlightWord&) const = default;
};

// The words the viewer highlights for a query.
std::vector<HighlightWord> HighlightWordsFor(std::string_view query, bool case_sensitive);

// Records a query in the drop-down history: newest first, no duplicates
// (exact comparison), at most kQueryHistoryLimit entries.
inline constexpr std::size_t kQueryHistoryLimit = 20;
void RecordQueryHistory(std::vector<std::string>& history, const std::string& raw_query);

}  // namespace engine
