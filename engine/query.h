// The query language: normalisation, term lines, encodings to try, the
// pieces the viewer and the hex view look for, and the query history. The
// query is UTF-8 text; "+", ",", "-" and "?" are its operators.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/encoding.h"

namespace engine {

// Normalises the query: operators collapsed and trimmed, every "+" a line
// break and every "-" the start of a NOT line.
std::string clplus(std::string_view query);

// One term line of the normalised query.
struct QueryLine {
  bool IsNot = false;  // began with "-": the file must not hold it
  bool IsOr = false;   // held ",": any one alternative will do
  // The text after the NOT marker; an OR line's pieces between its commas,
  // empty pieces kept (an empty alternative is satisfied everywhere).
  std::vector<std::string> Alternatives;
  // The line as written: marker and commas included, an OR line ending with ",".
  std::string Text;
};

struct ParsedQuery {
  std::string Normalised;
  std::vector<QueryLine> Lines;  // in query order
  int NotCount = 0;
  bool NonAscii = false;   // a character beyond ASCII
  bool Wildcard = false;   // a "?" anywhere
  std::vector<Encoding> EncodingList;
};

std::vector<Encoding> BuildEncodingList(const ParsedQuery& query, const CodePageChoice& pages);

// Normalises and splits the query; false when there is nothing to search
// (an empty normalised query or no encoding to try).
bool ParseQuery(std::string_view query, const CodePageChoice& pages, ParsedQuery& out);
// The parse alone, for the viewer: no encodings.
ParsedQuery ParseQueryText(std::string_view query);

// Whether an encoding can hold every letter of the query: the single-byte
// pages hold what Windows-1251 holds, UTF-8 and UTF-16 everything.
bool EncodingHolds(Encoding e, const ParsedQuery& query);
// A query none of the chosen encodings can hold finds nothing anywhere.
bool AnyChosenEncodingHolds(std::string_view query, const CodePageChoice& pages);

// What next and previous match look for: every alternative of the lines
// that are not NOT lines, empty ones left out.
std::vector<std::string> NavigationPieces(const ParsedQuery& query);
// What the hex view looks for: every piece between line breaks and commas,
// the first piece of a NOT line with its "-", empty pieces left out.
std::vector<std::string> HexPieces(const ParsedQuery& query);

struct HighlightWord {
  std::string Word;  // UTF-8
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
