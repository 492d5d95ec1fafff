/*
 * Converts Windows-1251 and UTF-8 into UTF-16, and UTF-16 back to UTF-8, and steps through UTF-16
 * by character, treating a surrogate pair as one character. Cp1251ToUtf16 builds its table once
 * from Cp1251ToUtf8, so the Windows-1251 mapping is defined in one place. The UTF-8 readers rely
 * on NextUtf8, which reports a length of 1 for a bad byte, so decoding always moves forward.
 * IsUtf8WithLetters applies the same decoding but tolerates a sequence cut by the end of the text.
 */
#include "text/unicode_text.h"

#include <cstdint>

#include "text/cp1251_utf8.h"

namespace text {

namespace {

// Example: U+1F600 minus 0x10000 is 0xF600. The high unit is 0xD800 + 0x3D = 0xD83D and the low
// unit is 0xDC00 + 0x200 = 0xDE00.
void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
}

// A character beyond ASCII that writes a word: not a C1 control, not the
// Latin-1 signs, not general punctuation, symbols, arrows or box drawing,
// not a private-use or special character.
bool IsLetterBeyondAscii(char32_t cp) {
  // Everything below 0xC0 is excluded, which covers the C1 controls and the Latin-1 signs; × and ÷
  // are excluded as well.
  if (cp < 0xC0 || cp == 0xD7 || cp == 0xF7) return false;
  if (cp >= 0x2000 && cp <= 0x2BFF) return false;
  if (cp >= 0xE000 && cp <= 0xF8FF) return false;
  if (cp >= 0xFE00 && cp <= 0xFFFF) return false;
  return true;
}

}  // namespace

std::u16string Cp1251ToUtf16(std::string_view cp1251) {
  // The upper half through the one table of the Windows-1251 letters.
  static const auto kHigh = [] {
    // Entries start as U+FFFD, so a byte whose UTF-8 form does not decode, or lies past U+FFFF,
    // maps to the replacement character.
    std::u16string high(128, kReplacementChar);
    for (int i = 0; i < 128; ++i) {
      const char byte = static_cast<char>(0x80 + i);
      const std::string one = Cp1251ToUtf8(std::string_view(&byte, 1));
      char32_t cp;
      std::size_t len;
      if (NextUtf8(one, 0, cp, len) && cp < 0x10000) high[static_cast<std::size_t>(i)] = static_cast<char16_t>(cp);
    }
    return high;
  }();
  std::u16string out;
  // The output has exactly one unit per input byte, so offsets in the two texts match.
  out.resize(cp1251.size());
  for (std::size_t i = 0; i < cp1251.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(cp1251[i]);
    out[i] = b < 0x80 ? static_cast<char16_t>(b) : kHigh[b - 0x80];
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0, len = 0; i < utf8.size(); i += len) {
    const auto b = static_cast<std::uint8_t>(utf8[i]);
    if (b < 0x80) {
      out += static_cast<char16_t>(b);
      len = 1;
      continue;
    }
    char32_t cp;
    // Each bad byte yields its own U+FFFD, because NextUtf8 reports a length of 1 for it.
    if (NextUtf8(utf8, i, cp, len)) AppendUtf16(out, cp);
    else out += kReplacementChar;
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0, units = 0; i < utf16.size(); i += units) {
    char32_t cp = NextUtf16(utf16, i, units);
    // A lone surrogate returned by NextUtf16 cannot be written as UTF-8, so it becomes U+FFFD.
    if (cp >= 0xD800 && cp <= 0xDFFF) cp = kReplacementChar;
    AppendUtf8(out, cp);
  }
  return out;
}

char32_t NextUtf16(std::u16string_view text, std::size_t at, std::size_t& units) {
  const char16_t u = text[at];
  units = 1;
  // A pair needs both units inside the text; a high surrogate as the last unit stands alone. For
  // D83D DE00 the result is 0x10000 + 0xF400 + 0x200 = 0x1F600.
  if (IsHighSurrogate(u) && at + 1 < text.size() && IsLowSurrogate(text[at + 1])) {
    units = 2;
    return 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[at + 1] - 0xDC00);
  }
  return u;
}

char32_t PreviousUtf16(std::u16string_view text, std::size_t end, std::size_t& units) {
  // The caller must pass end > 0. The pair is checked first so that it comes back as one character
  // of two units.
  if (end >= 2 && IsLowSurrogate(text[end - 1]) && IsHighSurrogate(text[end - 2]))
    return NextUtf16(text, end - 2, units);
  units = 1;
  return text[end - 1];
}

std::size_t CountCharacters(std::u16string_view text, std::size_t from, std::size_t to) {
  std::size_t count = 0;
  // Only `to` is clamped to the text's length. "a" followed by a surrogate pair counts 2 over its
  // 3 units.
  if (to > text.size()) to = text.size();
  for (std::size_t i = from, units = 0; i < to; i += units) {
    NextUtf16(text, i, units);
    ++count;
  }
  return count;
}

bool IsUtf8WithLetters(std::string_view bytes) {
  bool letter = false;
  for (std::size_t i = 0, len = 0; i < bytes.size(); i += len) {
    if (static_cast<std::uint8_t>(bytes[i]) < 0x80) {
      len = 1;
      continue;
    }
    char32_t cp;
    if (!NextUtf8(bytes, i, cp, len)) {
      // A sequence the end of the text cut short still counts as well-formed.
      const auto b = static_cast<std::uint8_t>(bytes[i]);
      // The lead byte gives the expected length. If that many bytes fit inside the text, the
      // sequence was malformed rather than cut, so the text is rejected. Otherwise every remaining
      // byte must be a continuation byte, and the scan stops at the end. A text ending in a lone
      // 0xD0 is accepted this way.
      const std::size_t want = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
      if (want == 0 || i + want <= bytes.size()) return false;
      for (std::size_t k = i + 1; k < bytes.size(); ++k)
        if ((static_cast<std::uint8_t>(bytes[k]) & 0xC0) != 0x80) return false;
      break;
    }
    // Finding a letter only sets the flag; the scan continues so the rest of the text is still
    // checked for well-formedness. Pure ASCII therefore returns false.
    if (!letter && IsLetterBeyondAscii(cp)) letter = true;
  }
  return letter;
}

}  // namespace text
