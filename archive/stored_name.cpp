/*
 * Only a name with at least one byte of 0x80 or above can be taken as UTF-8, so a pure ASCII name
 * always returns false.
 */
#include "archive/stored_name.h"

#include "text/cp1251_utf8.h"

namespace archive {

bool IsTodaysUtf8Name(const std::string& stored) {
  const std::string name = stored.substr(0, stored.find('\0'));
  bool multi_byte = false;
  for (char c : name)
    if (static_cast<unsigned char>(c) >= 0x80) multi_byte = true;
  return multi_byte && text::IsCp1251Utf8(name);
}

}  // namespace archive
