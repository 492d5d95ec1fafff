// Unix times (seconds since 1970-01-01 UTC), as TAR, GZIP and LHA level-2
// headers store them, turned into the packed DOS stamps of local time the
// engine gives extracted files and listings.
#pragma once

#include <cstdint>

namespace archive {

// 0 gives 1980-01-01 00:01:00; a negative time is taken by its absolute
// value; the machine's time zone, with its daylight rules, gives local time.
// Years outside the DOS range are clamped to 1980 and 2107.
std::uint32_t UnixTimeToDosStamp(std::int64_t unix_time);

}  // namespace archive
