#include "os/command_line.h"

namespace os {

bool ArgumentFitsCodePage(int) { return true; }

}  // namespace os
