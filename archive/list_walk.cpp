// Helpers the listing walks share.
#include "archive/list_walk.h"

#include "archive/byte_io.h"
#include "os/fs_write.h"

namespace archive {

// The date goes in the high word and the time in the low word, so date 0x5021 and time 0x6000 give
// 0x50216000.
std::uint32_t Stamp(const std::uint8_t* date, const std::uint8_t* time) {
  return (static_cast<std::uint32_t>(Get16(date)) << 16) | Get16(time);
}

std::string BaseName(const std::string& path) {
  // ':' counts as a separator too, so "C:x.cab" gives "x.cab".
  std::size_t p = path.find_last_of("\\/:");
  return p == std::string::npos ? path : path.substr(p + 1);
}

std::string WithoutExtension(const std::string& name) {
  // Only the last dot counts, and a name without a dot comes back whole.
  std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string FolderOf(const std::string& path) {
  std::size_t p = path.find_last_of(os::kPathSeparator);
  // The trailing separator is kept, so FolderOf + BaseName rebuilds the path; the result is empty
  // when there is no separator.
  return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

TDateTime FileDate(const std::string& path) {
  return TArcCommon::DosStampToDateTime(os::FileModifiedDosStamp(path));
}

// Zero-terminated string of at most `max` bytes at the stream position.
std::string ReadCString(TFileStream32& in, std::size_t max) {
  std::string s;
  char c;
  while (s.size() < max && in.Read(&c, 1) == 1 && c != '\0') s.push_back(c);
  return s;
}

std::uint64_t Octal(const std::uint8_t* p, std::size_t len) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < len; ++i)
    if (p[i] >= '0' && p[i] <= '7') v = ((v << 3) | static_cast<std::uint64_t>(p[i] - '0')) & 0xFFFFFFFFFFull;
  return v;
}

TDateTime UnixToDateTime(std::int64_t unix_time) {
  // The rules extraction gives files (UnixTimeToDosStamp): 0 is 1980-01-01
  // 00:01:00, a negative time counts by its absolute value.
  if (unix_time == 0) return TArcCommon::EncodeDateTime(1980, 1, 1, 0, 1, 0);
  if (unix_time < 0) unix_time = -unix_time;
  os::LocalTime t{};
  // A time the platform cannot convert yields the invalid-date marker.
  if (!os::UnixToLocal(unix_time, t)) return TArcCommon::kInvalidDosDate;
  return TArcCommon::EncodeDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

}  // namespace archive
