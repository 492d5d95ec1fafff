// What a search run takes from its request when it starts, and the texts of
// the run's end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/masks.h"
#include "engine/search_request.h"

namespace engine {

struct RunCapture {
  MaskList FileMasks;
  MaskList ExclusionMasks;  // empty unless exclusions are on
  MaskList ArchiveMasks;    // empty unless archives are chosen by mask
  MaskList NotUnpackMasks;
  int MaxNesting = 10;
  std::int64_t ArchiveSizeLimitKb = 0;  // 0: no limit
  std::int64_t UnpackCapBytes = 0;      // 0: no cap
};

RunCapture CaptureRequest(const SearchRequest& request);

// The number a KiB box holds; 0 when it is not a number.
std::int64_t KbNumber(std::string_view text);

// Bytes in `kb` KiB, saturated instead of overflowing.
std::int64_t KbToBytes(std::int64_t kb);

// The end message of a run: "Поиск завершен. (" or "Поиск остановлен. ("
// with the elapsed time in the long time format and ")".
std::string EndMessage(bool stopped, double elapsed_days);

}  // namespace engine
