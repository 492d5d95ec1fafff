// Loading a file into the viewer as text: the plain loader, the UTF-16
// decoder, the RTF hand-off, the HTML / e-mail / news conversions, the
// display code page and the decoding of the bytes into the view's Unicode
// text. Files are read through os/; problems become ErrorList
// records, never exceptions or dialogs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mainwindow/view_format.h"

namespace mainwindow {

// The ErrorList: three lines per record (message, path, empty line).
using ErrorLines = std::vector<std::string>;
void AppendViewError(ErrorLines& errors, const std::string& message, const std::string& path);

// Files are read in blocks of this size.
inline constexpr std::size_t kViewBlockSize = 65536;

// Decodes one block of UTF-16LE bytes (English and Russian only): CR gives
// CR LF, LF is dropped, TAB and printable ASCII stay, U+0401..U+0451 go
// through UnicodeToAnsiTable; anything unrecognised advances one byte so the
// decoder falls into step with the code units. Appends to `out`.
void DecodeUtf16Block(std::string_view block, std::string& out);
// The UTF-16 view of a whole byte string, block by block as from a file:
// each block after the first starts with the previous block's last byte.
std::string DecodeUtf16(std::string_view bytes, std::size_t block_size = kViewBlockSize);
// The same, reading the file; false (with what was decoded) when it cannot
// be opened or read.
bool DecodeUtf16File(const std::string& path, std::string& out,
                     std::size_t block_size = kViewBlockSize);

// Every byte below 0x20 other than TAB, LF and CR becomes a blank.
void BlankControlBytes(std::string& text);
// The whole file with control bytes blanked; false (with what was read)
// when it cannot be opened, read or held in memory.
bool LoadPlainText(const std::string& path, std::string& out);

// The first bytes format detection looks at; on failure an ErrorList record
// and whatever was read.
std::string ReadFormatHead(const std::string& path, ErrorLines& errors);

// The window's hidden rich-edit control (or any RTF reader): the plain
// paragraphs of an RTF document's bytes separated by CR LF, empty when it
// cannot read them.
class RichTextReader {
 public:
  virtual ~RichTextReader() = default;
  virtual std::string PlainText(const std::string& rtf) = 0;
};

// The largest RTF file handed to the reader whole; a larger one is shown by
// the plain loader instead (which reads it as far as memory allows).
inline constexpr std::int64_t kRtfViewLimit = std::int64_t{256} << 20;
// The RTF file's bytes for the reader; false (and nothing) when it cannot
// be read or is larger than `limit`.
bool ReadRtfSource(const std::string& path, std::string& out, std::int64_t limit = kRtfViewLimit);

// What the memo shows after a file is loaded in a text format.
struct ViewedText {
  std::u16string text;       // decoded from the display code page
  ViewFormat panel_format;   // the format named in status panel 3
  ViewCodePage code_page;    // the display code page ticked afterwards
};

// Loads `path` in `format` (not Hex) with the code-page name `page_name`
// (a code-page name, "Default", empty to guess, or "0" to keep `current`).
// `rtf` may be null: RTF then falls back to the plain loader.
ViewedText LoadViewText(ViewFormat format, const std::string& path, std::string_view page_name,
                        ViewCodePage current, RichTextReader* rtf, ErrorLines& errors);

// The text loading stage alone, for tests and the fuzzers: `raw` stands for
// the file's bytes.
ViewedText ConvertViewText(ViewFormat format, std::string raw, std::string_view page_name,
                           ViewCodePage current);

// The view's text of `shown` taken as bytes of the display code page: the
// three single-byte pages through their tables into Windows-1251, and
// Windows-1251 (and the UTF-16 decoder's output, which is Windows-1251)
// into Unicode; UTF-8 decoded whole, its mark dropped and every malformed
// byte a U+FFFD.
std::u16string DecodeForView(std::string_view shown, ViewCodePage page);

}  // namespace mainwindow
