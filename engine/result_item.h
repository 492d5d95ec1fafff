// The texts of a result row.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

// "%f KB" of size / 1024: two decimals, the user's decimal separator.
std::string SizeText(std::int64_t size);
// The user's short date and long time of a local date-time.
std::string DateText(double local_date_time);

}  // namespace engine
