// The list-file reader on arbitrary bytes, fed in pieces whose sizes the
// input's first byte decides: it must give what one piece gives, and no line
// it keeps may be longer than the cap.
#include <cstddef>
#include <cstdint>

#include "mainwindow/list_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + data[0] % 17;
  const char* text = reinterpret_cast<const char*>(data + 1);
  const std::size_t length = size - 1;
  mainwindow::ListFileParser whole, pieces;
  whole.Feed(text, length);
  for (std::size_t at = 0; at < length; at += piece)
    pieces.Feed(text + at, length - at < piece ? length - at : piece);
  mainwindow::LoadedList a, b;
  const bool loaded = whole.Finish(a);
  if (pieces.Finish(b) != loaded) __builtin_trap();
  if (!loaded) return 0;
  if (a.query != b.query || a.rows.size() != b.rows.size()) __builtin_trap();
  for (std::size_t i = 0; i < a.rows.size(); ++i)
    if (!(a.rows[i] == b.rows[i]) || a.rows[i].IconPath.size() > mainwindow::kListLineMax) __builtin_trap();
  return 0;
}
