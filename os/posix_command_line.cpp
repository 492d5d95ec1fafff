/*
 * Copies the runtime's argv into strings as given, turning any null entry into an empty string.
 */
#include "os/command_line.h"

namespace os {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  return args;
}

}  // namespace os
