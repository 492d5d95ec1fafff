#include "cli/query_arg.h"

#include "os/command_line.h"
#include "text/cp1251_utf8.h"

namespace cli {

bool QueryFitsCodePage(int index, const char* arg) {
#ifdef _WIN32
  (void)arg;
  return os::ArgumentFitsCodePage(index);
#else
  (void)index;
  // Well-formed UTF-8 of characters Windows-1251 holds comes back unchanged.
  const std::string original(arg);
  return text::Cp1251ToUtf8(text::Utf8ToCp1251(original)) == original;
#endif
}

}  // namespace cli
