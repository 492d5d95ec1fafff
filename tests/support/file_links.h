// Making the links a hostile or careless set-up leaves in a target folder, for
// the tests that check extraction never writes through them.
#pragma once

#include <string>

namespace test_links {

// A symbolic link at `link` to `target` (a folder when `folder`). False when
// the host refuses (a Windows without the privilege, an emulator without
// support): the caller skips, saying so.
bool MakeSymlink(const std::string& target, const std::string& link, bool folder);
// A second name `link` for the existing file `target`.
bool MakeHardLink(const std::string& target, const std::string& link);

}  // namespace test_links
