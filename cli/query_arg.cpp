#include "cli/query_arg.h"

#include "text/cp1251_utf8.h"

namespace cli {

bool QueryFitsCodePage(const char* arg) {
  // Well-formed UTF-8 of characters Windows-1251 holds comes back unchanged.
  const std::string original(arg);
  return text::Cp1251ToUtf8(text::Utf8ToCp1251(original)) == original;
}

}  // namespace cli
