// What `lorvex-cli --help` and `lorvex-cli COMMAND --help` print.
#pragma once

#include <string_view>

namespace cli {

// The overview of every command.
const char* GeneralHelp();
// The help of one command, every option described; nullptr for an unknown name.
const char* CommandHelp(std::string_view command);

}  // namespace cli
