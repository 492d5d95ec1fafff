// The encodings a search tries; their names are also the note of a result.
#pragma once

#include <string_view>

namespace engine {

enum class Encoding { Default, Windows1251, Oem866, Koi8r, Iso88595, Unicode, Utf8 };

inline std::string_view EncodingName(Encoding e) {
  switch (e) {
    case Encoding::Default: return "Default";
    case Encoding::Windows1251: return "Windows-1251";
    case Encoding::Oem866: return "OEM 866";
    case Encoding::Koi8r: return "KOI8-R";
    case Encoding::Iso88595: return "ISO 8859-5";
    case Encoding::Unicode: return "Unicode";
    case Encoding::Utf8: return "UTF-8";
  }
  return "Default";
}

// The single-byte pages: one byte per character, the query recoded from
// Windows-1251.
inline bool IsSingleByte(Encoding e) { return e != Encoding::Unicode && e != Encoding::Utf8; }

// Which code pages the user ticked.
struct CodePageChoice {
  bool Windows1251 = true;  // cWIN
  bool Oem866 = true;       // cOEM
  bool Koi8r = true;        // cKOI
  bool Iso88595 = true;     // cISO
  bool Unicode = false;     // cUNI
  bool Utf8 = true;         // cUTF8
  bool operator==(const CodePageChoice&) const = default;
};

}  // namespace engine
