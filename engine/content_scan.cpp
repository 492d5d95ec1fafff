// ScanFile and SearchRtfText: does one file satisfy the query?
#include <algorithm>
#include <new>

#include "engine/chunk_matcher.h"
#include "engine/messages.h"
#include "engine/rtf_text.h"
#include "engine/search_engine.h"
#include "os/file.h"
#include "text/codepages.h"

namespace engine {

bool HasRtfSignature(const std::uint8_t* data, std::size_t size) {
  static const char kTemplate[] = "{\\rtf1\\{\\RTF1\\";
  if (size < 7) return false;
  for (std::size_t i = 0; i < 7; ++i) {
    char c = static_cast<char>(data[i]);
    if (c != kTemplate[i] && c != kTemplate[i + 7]) return false;
  }
  return true;
}

void SearchEngine::ReportMatch(std::string_view note, std::int64_t size) {
  NoteText = std::string(note);
  ++FilesFound;
  AddResult(size);
  if (FilesFound == 1 && size < 512000) host_.ShowFirstResult();
}

void SearchEngine::ScanMember(const std::uint8_t* data, std::int64_t size) {
  const auto overlap = static_cast<std::int64_t>(Patterns.Overlap);
  std::int64_t pos = 0;
  while (pos < size) {
    if (pos > 0) pos -= overlap;
    const auto chunk = static_cast<std::size_t>(std::min<std::int64_t>(size - pos, kChunkSize));
    const std::uint8_t* buffer = data + pos;
    if (pos == 0 && size >= 11 && HasRtfSignature(buffer, chunk)) {
      // With RTF search off an RTF file is never reported.
      if (Request.Rtf)
        SearchRtfText(RtfTextOf(std::string_view(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size))),
                      size);
      return;
    }
    pos += static_cast<std::int64_t>(chunk);
    ChunkOutcome outcome = MatchChunk(Patterns, buffer, chunk, Request.TextOnly);
    if (outcome.kind == ChunkOutcome::Reject) return;
    if (outcome.kind == ChunkOutcome::Match) {
      ReportMatch(outcome.non_ascii_hits == 0 ? EncodingName(Encoding::Default) : EncodingName(outcome.enc), size);
      return;
    }
    // Stop abandons the member unreported; Pause holds the scan here.
    if (PollControls(static_cast<std::int64_t>(chunk))) return;
  }
}

void SearchEngine::ScanFile(const std::string& path, std::int64_t size) {
  if (CurrentMember && CurrentFile == path) {
    ScanMember(CurrentMember->data.data(), size);
    return;
  }
  os::InputFile file;
  if (!file.Open(path)) {
    AddError(msg::OpenForSearch(), path);
    return;
  }
  std::uint8_t* buffer = scan_buffer_.data();
  const auto overlap = static_cast<std::int64_t>(Patterns.Overlap);
  std::int64_t pos = 0;
  while (pos < size) {
    if (pos > 0) {
      pos -= overlap;
      if (!file.Seek(pos)) {
        AddError(msg::OpenForSearch(), path);
        return;
      }
    }
    const auto chunk = static_cast<std::size_t>(std::min<std::int64_t>(size - pos, kChunkSize));
    if (!file.ReadExact(buffer, chunk)) {
      AddError(msg::OpenForSearch(), path);
      return;
    }
    if (pos == 0 && size >= 11 && HasRtfSignature(buffer, chunk)) {
      file.Close();
      // With RTF search off an RTF file is never reported.
      if (Request.Rtf) SearchRtfText(LoadRtfText(path), size);
      return;
    }
    pos += static_cast<std::int64_t>(chunk);
    ChunkOutcome outcome = MatchChunk(Patterns, buffer, chunk, Request.TextOnly);
    if (outcome.kind == ChunkOutcome::Reject) return;
    if (outcome.kind == ChunkOutcome::Match) {
      file.Close();
      ReportMatch(outcome.non_ascii_hits == 0 ? EncodingName(Encoding::Default)
                                              : EncodingName(outcome.enc),
                  size);
      return;
    }
    // Stop abandons the file unreported; Pause holds the scan here.
    if (PollControls(static_cast<std::int64_t>(chunk))) return;
  }
}

std::string SearchEngine::RtfTextOf(std::string_view raw) {
  // A document past the limit, or whose text does not fit in memory, is
  // named in the error list; the run goes on with the other files.
  if (static_cast<std::int64_t>(raw.size()) > kRtfSearchLimit) {
    AddError(msg::RtfTooLarge(), CurrentFile);
    return {};
  }
  try {
    std::string source;
    TextLinesOf(raw, source);
    return RtfToText(source, [this](std::size_t bytes) { return !PollControls(static_cast<std::int64_t>(bytes)); });
  } catch (const std::bad_alloc&) {
    AddError(msg::RtfOutOfMemory(), CurrentFile);
    return {};
  }
}

std::string SearchEngine::LoadRtfText(const std::string& path) {
  // Read a mebibyte at a time between looks at Stop and Pause (and then
  // converted the same way), so a long document holds the run up no longer
  // than a long file. Its line ends are made CR LF as it is read: the
  // document is held once as source, then beside its text.
  os::InputFile file;
  const std::int64_t size = file.Open(path) ? file.Size() : -1;
  if (size < 0) {
    AddError(msg::OpenRtf(), path);
    return {};
  }
  if (size > kRtfSearchLimit) {
    AddError(msg::RtfTooLarge(), path);
    return {};
  }
  try {
    constexpr std::int64_t kPiece = std::int64_t{1} << 20;
    std::string source, piece;
    source.reserve(static_cast<std::size_t>(size) + 2);
    piece.resize(static_cast<std::size_t>(std::min(kPiece, size)));
    bool after_cr = false;
    for (std::int64_t at = 0; at < size; at += kPiece) {
      const auto n = static_cast<std::size_t>(std::min(kPiece, size - at));
      if (!file.ReadExact(piece.data(), n)) {
        AddError(msg::OpenRtf(), path);
        return {};
      }
      AppendTextLines(std::string_view(piece.data(), n), after_cr, source);
      if (PollControls(static_cast<std::int64_t>(n))) return {};
    }
    EndTextLines(source);
    file.Close();
    return RtfToText(source, [this](std::size_t bytes) { return !PollControls(static_cast<std::int64_t>(bytes)); });
  } catch (const std::bad_alloc&) {
    AddError(msg::RtfOutOfMemory(), path);
    return {};
  }
}

void SearchEngine::SearchRtfText(std::string text, std::int64_t size) {
  // Stop abandons the document unreported.
  if (text.empty() || StopRequested) return;
  // Lower-cased in place: a copy would hold a large document's text twice.
  if (!Request.CaseSensitive)
    for (char& c : text) c = static_cast<char>(text::LowerChar(static_cast<std::uint8_t>(c)));
  // The extracted text is Windows-1251, so only those patterns apply. Each
  // pattern place holds both case forms, which on lower-cased text is the
  // same as comparing with the lower-cased line.
  const ChunkOutcome outcome = MatchText(
      Patterns, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
      [](Encoding e) { return e == Encoding::Windows1251 || e == Encoding::Default; });
  if (outcome.kind == ChunkOutcome::Match) ReportMatch(EncodingName(outcome.enc), size);
}

}  // namespace engine
