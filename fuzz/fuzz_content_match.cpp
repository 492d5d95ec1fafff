// The query parser, the pattern builder, the chunk matcher in every encoding,
// UTF-8 included (checked against the plain comparison), and the RTF text
// extraction.
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/chunk_matcher.h"
#include "engine/rtf_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // First byte: options; then the query up to a NUL; the rest is the chunk.
  const std::uint8_t flags = data[0];
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::size_t nul = rest.find('\0');
  std::string query = rest.substr(0, nul == std::string::npos ? rest.size() : nul);
  std::string chunk = nul == std::string::npos ? std::string() : rest.substr(nul + 1);
  if (query.size() > 200) query.resize(200);

  engine::PatternOptions options;
  options.CaseSensitive = flags & 1;
  options.Pages = engine::CodePageChoice{(flags & 2) != 0, (flags & 4) != 0, (flags & 8) != 0,
                                         (flags & 16) != 0, (flags & 32) != 0, (flags & 128) != 0};
  engine::PatternSet patterns;
  if (engine::BuildPatterns(query, options, patterns)) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(chunk.data());
    const bool text_only = flags & 64;
    auto fast = engine::MatchChunk(patterns, bytes, chunk.size(), text_only);
    auto ref = engine::MatchChunkReference(patterns, bytes, chunk.size(), text_only);
    if (fast.kind != ref.kind || fast.enc != ref.enc || fast.non_ascii_hits != ref.non_ascii_hits)
      std::abort();
  }
  engine::HighlightWordsFor(query, flags & 1);
  engine::AnyChosenEncodingHolds(query, options.Pages);
  engine::RtfToText(rest);
  // The text's lines made piece by piece come out as from the whole.
  std::string whole, pieces;
  engine::TextLinesOf(rest, whole);
  bool after_cr = false;
  const std::size_t step = 1 + flags % 7;
  for (std::size_t at = 0; at < rest.size(); at += step)
    engine::AppendTextLines(std::string_view(rest).substr(at, step), after_cr, pieces);
  engine::EndTextLines(pieces);
  if (pieces != whole) std::abort();
  engine::RtfToText(whole);
  return 0;
}
