/*
 * Reads a file for the viewer and turns it into UTF-16 text for the memo, together with the format
 * and code page the status panels show. LoadViewText and ConvertViewText both go through LoadWith.
 * LoadWith takes bytes from the UTF-16 decoder, the RTF reader or the plain loader, lets the HTML,
 * e-mail or news conversion strip markup and report a declared charset, then chooses the code page
 * and decodes. Failures are appended to ErrorLines as three-line records. The plain and RTF
 * readers allocate the whole file at once and return false when that allocation throws.
 */
#include "mainwindow/view_loader.h"

#include <algorithm>
#include <optional>
#include <new>
#include <stdexcept>

#include "mainwindow/html_to_text.h"
#include "mainwindow/mail_to_text.h"
#include "mainwindow/viewer_texts.h"
#include "os/file.h"
#include "text/codepages.h"
#include "text/cp1251_utf8.h"
#include "text/unicode_text.h"

namespace mainwindow {

// The record order (message, path, empty line) is what ErrorListText relies on when it decodes
// every second line of three as a UTF-8 path.
void AppendViewError(ErrorLines& errors, const std::string& message, const std::string& path) {
  errors.push_back(message);
  errors.push_back(path);
  errors.emplace_back();
}

void DecodeUtf16Block(std::string_view block, std::string& out) {
  std::size_t p = 0;
  // Walks little-endian pairs: a kept unit advances two bytes, while a dropped one advances only
  // one, so the scan can realign after a stray byte.
  while (p + 1 < block.size()) {
    const auto lo = static_cast<std::uint8_t>(block[p]);
    const auto hi = static_cast<std::uint8_t>(block[p + 1]);
    if (hi == 0) {
      // CR expands to CRLF, and LF falls into the skipping branch, so a CRLF in the source yields
      // exactly one line break.
      if (lo == 13) {
        out += "\r\n";
      } else if (lo == 9 || (lo >= 0x20 && lo <= 0x7E)) {
        out += static_cast<char>(lo);
      } else {
        ++p;
        continue;
      }
      p += 2;
    } else if (hi == 4 && (lo == 0x01 || (lo >= 0x0A && lo <= 0x51))) {
      out += static_cast<char>(text::UnicodeToAnsiTable[lo]);
      p += 2;
    } else {
      ++p;
    }
  }
}

namespace {

// Walks blocks of at most `block_size` bytes over `size` bytes; every block
// after the first starts one byte before the end of the one before.
template <typename ReadBlock>
bool DecodeUtf16Blocks(std::int64_t size, std::size_t block_size, std::string& out, ReadBlock read) {
  // At least 2: with a block size of 1, the step `length - 1` would be 0 and the loop would never
  // advance.
  block_size = std::max<std::size_t>(block_size, 2);
  std::string block;
  std::int64_t offset = 0;
  while (offset < size) {
    const auto length = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(block_size), size - offset));
    if (!read(offset, length, block)) return false;
    DecodeUtf16Block(block, out);
    if (offset + static_cast<std::int64_t>(length) >= size) break;
    // Consecutive blocks overlap by one byte: a size of 10 with blocks of 4 reads bytes 0-3, 3-6
    // and 6-9.
    offset += static_cast<std::int64_t>(length) - 1;
  }
  return true;
}

}  // namespace

std::string DecodeUtf16(std::string_view bytes, std::size_t block_size) {
  std::string out;
  DecodeUtf16Blocks(static_cast<std::int64_t>(bytes.size()), block_size, out,
                    [&](std::int64_t offset, std::size_t length, std::string& block) {
                      // The in-memory reader never fails.
                      block.assign(bytes.substr(static_cast<std::size_t>(offset), length));
                      return true;
                    });
  return out;
}

bool DecodeUtf16File(const std::string& path, std::string& out, std::size_t block_size) {
  out.clear();
  os::InputFile file;
  if (!file.Open(path)) return false;
  const std::int64_t size = file.Size();
  if (size < 0) return false;
  return DecodeUtf16Blocks(size, block_size, out,
                           [&](std::int64_t offset, std::size_t length, std::string& block) {
                             block.resize(length);
                             if (!file.Seek(offset)) return false;
                             const std::int64_t got = file.Read(block.data(), length);
                             if (got < 0) return false;
                             block.resize(static_cast<std::size_t>(got));
                             // A zero-byte read counts as failure, so a file that shrinks during
                             // decoding ends the walk with false.
                             return got > 0;
                           });
}

void BlankControlBytes(std::string& text) {
  for (char& ch : text) {
    const auto c = static_cast<std::uint8_t>(ch);
    // Bytes at or above 0x80 are left untouched, so code-page text survives.
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') ch = ' ';
  }
}

bool LoadPlainText(const std::string& path, std::string& out) {
  out.clear();
  os::InputFile file;
  if (!file.Open(path)) return false;
  const std::int64_t size = file.Size();
  if (size < 0) return false;
  try {
    // Resizes once to the whole file; if that throws, the function returns false with `out` still
    // empty.
    out.resize(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    return false;  // more than the process can hold: shown as nothing
  } catch (const std::length_error&) {
    return false;
  }
  std::size_t done = 0;
  bool ok = true;
  while (done < out.size()) {
    const std::size_t want = std::min(kViewBlockSize, out.size() - done);
    const std::int64_t got = file.Read(out.data() + done, want);
    if (got <= 0) {
      // A negative read is failure, while an early end of file keeps the shorter text and
      // succeeds.
      ok = got == 0;  // the file shrank since its size was read
      break;
    }
    done += static_cast<std::size_t>(got);
  }
  out.resize(done);
  BlankControlBytes(out);
  return ok;
}

bool ReadRtfSource(const std::string& path, std::string& out, std::int64_t limit) {
  out.clear();
  os::InputFile file;
  if (!file.Open(path)) return false;
  const std::int64_t size = file.Size();
  // Files over the limit are rejected before anything is allocated.
  if (size < 0 || size > limit) return false;
  try {
    out.resize(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  // An empty file skips the read and succeeds with empty `out`.
  if (size > 0 && !file.ReadExact(out.data(), out.size())) {
    out.clear();
    return false;
  }
  return true;
}

std::string ReadFormatHead(const std::string& path, ErrorLines& errors) {
  std::string head(kFormatHeadSize, '\0');
  os::InputFile file;
  std::int64_t got = -1;
  // If the file does not open, got stays -1, so an error is recorded and the head is empty;
  // DetectFormat can then still choose news or e-mail by extension.
  if (file.Open(path)) got = file.Read(head.data(), head.size());
  if (got < 0) {
    AppendViewError(errors, ViewTexts().error_detect_format, path);
    return {};
  }
  // A file shorter than the head size is trimmed to what was actually read.
  head.resize(static_cast<std::size_t>(got));
  return head;
}

std::u16string DecodeForView(std::string_view shown, ViewCodePage page) {
  if (page == ViewCodePage::Utf8) {
    if (HasUtf8Mark(shown)) shown.remove_prefix(text::kUtf8Mark.size());
    return text::Utf8ToUtf16(shown);
  }
  // When controls::RecodedPage names a table, the bytes are recoded through it into Windows-1251
  // first; otherwise they are taken as Windows-1251 directly.
  if (auto recoded = controls::RecodedPage(page))
    return text::Cp1251ToUtf16(text::Recode(shown, text::FromEncodingTable(*recoded)));
  return text::Cp1251ToUtf16(shown);
}

namespace {

// Steps 4 to 9 of loading a file as text; the three loaders stand for the
// file so that tests and fuzzers can feed bytes directly.
template <typename Utf16, typename Rtf, typename Plain>
ViewedText LoadWith(ViewFormat format, std::string_view page_name, ViewCodePage current, Utf16 utf16,
                    Rtf rtf, Plain plain) {
  ViewedText view{{}, ViewFormat::Text, current};
  std::string bytes;
  // The UTF-16 reader runs only for the Text format with the page named exactly "Unicode".
  if (format == ViewFormat::Text && page_name == "Unicode") bytes = utf16();
  if (format == ViewFormat::Rtf) {
    bytes = rtf();
    view.panel_format = ViewFormat::Rtf;
  }
  // An empty result from either reader falls back to plain loading, which also resets the panel to
  // Text; an empty file is therefore read twice.
  if (bytes.empty()) {
    view.panel_format = ViewFormat::Text;
    bytes = plain();
  }
  // The charset a document declares for itself decides where the code page
  // would be guessed.
  std::optional<ViewCodePage> declared;
  switch (format) {
    case ViewFormat::Html:
      declared = HtmlDeclaredCodePage(bytes);
      // HtmlToText treats the input as UTF-8 when the document declares UTF-8 or carries the mark.
      bytes = HtmlToText(bytes, declared == ViewCodePage::Utf8 || HasUtf8Mark(bytes));
      view.panel_format = ViewFormat::Html;
      break;
    case ViewFormat::EMail:
    case ViewFormat::News: {
      // Charsets are applied wherever no code page is named ("Default", an
      // ASCII-only hit, names none).
      const bool guessing = page_name == "Default" || !controls::ViewCodePageFromName(page_name);
      MailText mail = format == ViewFormat::EMail ? EmlToText(bytes, guessing) : NewsToText(bytes, guessing);
      bytes = std::move(mail.text);
      declared = mail.declared;
      view.panel_format = format;
      break;
    }
    default:
      break;
  }
  // The code page is chosen on the converted text, not on the raw file bytes.
  view.code_page = ChooseTextCodePage(page_name, current, bytes, declared);
  view.text = DecodeForView(bytes, view.code_page);
  return view;
}

}  // namespace

ViewedText LoadViewText(ViewFormat format, const std::string& path, std::string_view page_name,
                        ViewCodePage current, RichTextReader* rtf, ErrorLines& errors) {
  const ViewerTexts& t = ViewTexts();
  return LoadWith(
      format, page_name, current,
      [&] {
        std::string out;
        if (!DecodeUtf16File(path, out)) AppendViewError(errors, t.error_load_utf16, path);
        return out;
      },
      [&] {
        // An RTF file the reader cannot take whole yields nothing here, and
        // the plain loader shows it (or records why it cannot).
        std::string source;
        // With no reader, or an unreadable or oversized source, the result is empty, which sends
        // the file to the plain loader.
        if (!rtf || !ReadRtfSource(path, source)) return std::string();
        return rtf->PlainText(source);
      },
      [&] {
        std::string out;
        if (!LoadPlainText(path, out)) AppendViewError(errors, t.error_load_plain, path);
        return out;
      });
}

ViewedText ConvertViewText(ViewFormat format, std::string raw, std::string_view page_name,
                           ViewCodePage current) {
  return LoadWith(
      format, page_name, current, [&] { return DecodeUtf16(raw); }, [] { return std::string(); },
      [&] {
        std::string out = raw;
        BlankControlBytes(out);
        return out;
      });
}

}  // namespace mainwindow
