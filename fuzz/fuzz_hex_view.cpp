// The hex view on any bytes: a script of keys, clicks and searches from the
// input drives the model over the rest as its file; every cell is drawn, the
// cursor stays on a byte of the file, the selection inside it, and the
// searches agree with a plain scan at small block sizes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "controls/hex_search.h"
#include "controls/hex_view_model.h"

using namespace controls;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::size_t script_size = std::min<std::size_t>(data[0], size - 1);
  const std::uint8_t* script = data + 1;
  const std::string file(reinterpret_cast<const char*>(data + 1 + script_size), size - 1 - script_size);
  const std::int64_t n = static_cast<std::int64_t>(file.size());

  HexViewModel view;
  view.SetVisibleRows(1 + data[1] % 8);
  view.code_page = static_cast<ViewCodePage>(data[2] % 6);
  view.search_block_size = 1 + data[3] % 40;
  view.OpenSource(std::make_unique<MemoryByteSource>(file), "fuzz");
  // Queries are UTF-8: Russian, Kazakh (no single-byte page holds it), a
  // malformed byte.
  const char* queries[] = {"a", "ab,?", "жЖ", "x+y", "-a,қ", "??", "a,b\xE0"};
  for (std::size_t i = 0; i + 1 < script_size; i += 2) {
    const std::uint8_t op = script[i], arg = script[i + 1];
    const HexInput input{(op & 16) != 0, (op & 32) != 0, false, (op & 64) != 0};
    switch (op % 8) {
      case 0: view.KeyDown(static_cast<HexKey>(arg % 11), input); break;
      case 1: view.MouseDown({arg % 52, (arg / 52) % (view.RowCount() + 1)}, input, op & 128); break;
      case 2: view.MouseMove({arg % 52, arg % (view.RowCount() + 1)}, input); break;
      case 3: view.GotoOffset(static_cast<std::int64_t>(arg) - 3); break;
      case 4: view.SelectTo(static_cast<std::int64_t>(arg) - 3); break;
      case 5: view.FindNext(queries[arg % 7], arg & 8); break;
      case 6: view.FindPrevious(queries[arg % 7], arg & 8); break;
      case 7: view.CopyAsText(); view.CopyAsHex(); break;
    }
    const std::int64_t at = CellToOffset(view.Cursor());
    if (n > 0 && (at < 0 || at >= n)) std::abort();
    if (view.HasSelection() && (view.SelStart() < 0 || view.SelEnd() >= n || view.SelStart() > view.SelEnd()))
      std::abort();
    if (view.CopyAsHex().size() != 2 * static_cast<std::size_t>(view.SelectionLength())) std::abort();
  }
  for (std::int64_t row = 0; row < std::min<std::int64_t>(view.RowCount(), 64); ++row)
    for (int col = 0; col <= kLastColumn; ++col) view.CellView({col, row}, true);

  const auto terms = HexSearchTerms(queries[data[1] % 7], data[2] & 1, static_cast<ViewCodePage>(data[3] % 6));
  MemoryByteSource src(file);
  const auto small = FindForward(src, 0, terms, 1 + data[3] % 9).match;
  const auto large = FindForward(src, 0, terms).match;
  if (small != large) std::abort();
  if (FindBackward(src, n, terms, 1 + data[3] % 9).match != FindBackward(src, n, terms).match) std::abort();
  return 0;
}
