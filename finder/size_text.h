// The size column's text: decimal digits in groups of three, "1 234 567".
#pragma once

#include <cstdint>
#include <string>

namespace finder {

// 1234567 -> "1 234 567", 999 -> "999", -1 -> "-1".
std::string GroupedSize(std::int64_t size);

}  // namespace finder
