/*
 * Holds the state every archive component shares. Setting the archive detects its type and volume
 * number. Errors go through OnError, and cancellation overrides the message id. Stored names
 * become UTF-8 platform paths. DOS stamps and calendar fields become day counts from 1899-12-30,
 * with the time of day as a fraction. A process-wide message pump is held in a function-local
 * static.
 */
#include "archive/arc_common.h"

#include <cmath>
#include <utility>

#include "archive/messages.h"
#include "os/fs_write.h"
#include "text/codepages.h"
#include "text/cp1251_utf8.h"

namespace archive {

namespace {

std::function<void()>& Pump() {
  // The static is built on first use, so setting the pump does not depend on the order in which
  // files are initialised.
  static std::function<void()> pump;
  return pump;
}

// Days from 1899-12-30 to the given date (proleptic Gregorian).
double DaysFromEpoch(int y, int m, int d) {
  auto days_from_civil = [](int yy, int mm, int dd) {
    // Months are shifted so the year starts in March and February's leap day falls at its end.
    // January and February count in the year before.
    yy -= mm <= 2;
    // Flooring division for negative years keeps the 400-year eras aligned.
    const int era = (yy >= 0 ? yy : yy - 399) / 400;
    const int yoe = yy - era * 400;
    const int doy = (153 * (mm + (mm > 2 ? -3 : 9)) + 2) / 5 + dd - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;  // days since 1970-01-01
  };
  // Subtracting the epoch's own day count gives 0 for 1899-12-30; 1899-12-31, for example, gives
  // 1.
  return static_cast<double>(days_from_civil(y, m, d) - days_from_civil(1899, 12, 30));
}

bool ValidDate(int y, int m, int d) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12 || d < 1) return false;
  // A leap year adds a day to February: 2000 qualifies by the 400 rule, while 1900 does not.
  int max = kDays[m - 1] + ((m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) ? 1 : 0);
  return d <= max;
}

// The archive's path with the platform's separators.
std::string WithPlatformSeparators(std::string path) {
#ifdef _WIN32
  for (char& c : path)
    if (c == '/') c = '\\';
#endif
  return path;
}

// The volume number a set's naming rule reads from the archive's name.
int VolumeNumberOf(const std::string& path, TArcType type) {
  switch (VolumeRuleOf(type)) {
    case VolumeRule::kNameFirstIsOne:
      return VolumeNumberFromName(path, 1);
    case VolumeRule::kNameFirstIsZero:
      return VolumeNumberFromName(path, 0);
    case VolumeRule::kNone:
      break;
  }
  return 0;
}

}  // namespace

void SetMessagePump(std::function<void()> pump) { Pump() = std::move(pump); }

void PumpMessages() {
  if (Pump()) Pump()();
}

TArcCommon::TArcCommon() = default;
TArcCommon::~TArcCommon() = default;

void TArcCommon::SetArchiveFile(const std::string& path) {
  const std::string p = WithPlatformSeparators(path);
  // Clearing the memory state first means a file path replaces any earlier memory archive.
  memory_ = false;
  memory_bytes_ = {};
  // A missing path or a folder resets everything to no archive.
  if (p.empty() || !os::PathExists(p) || os::IsDirectory(p)) {
    archive_file_.clear();
    detect_ = DetectResult{};
    volume_number_ = 0;
    return;
  }
  archive_file_ = p;
  detect_ = DetectArchive(p);
  volume_number_ = VolumeNumberOf(p, detect_.type);
}

void TArcCommon::SetArchiveMemory(const std::string& path, const MemoryArchive& bytes) {
  const std::string p = WithPlatformSeparators(path);
  archive_file_ = p;
  memory_ = true;
  memory_bytes_ = bytes;
  detect_ = DetectArchive(p, &memory_bytes_);
  volume_number_ = VolumeNumberOf(p, detect_.type);
}

std::uint32_t TArcCommon::ArchiveDosStamp() const {
  return memory_ ? memory_bytes_.dos_stamp : os::FileModifiedDosStamp(archive_file_);
}

void TArcCommon::SetArcType(TArcType) {
  if (memory_) {
    SetArchiveMemory(archive_file_, memory_bytes_);
  } else {
    SetArchiveFile(archive_file_);
  }
}

void TArcCommon::SetZipCmntBufSize(int size) {
  // Clamps the size to 2000..32767; for example, 100 gives 2000 and 40000 gives 32767.
  zip_cmnt_buf_size_ = size > 32767 ? 32767 : (size < 2000 ? 2000 : size);
}

void TArcCommon::SetCancelled(bool value) {
  cancelled_ = value;
  if (value) ReportError(archive_file_, "", msgUserCanceled);
}

TDateTime TArcCommon::DosStampToDateTime(std::uint32_t stamp) {
  // A zero stamp is mapped to 1980-01-01 00:01:00 rather than decoded.
  if (stamp == 0) return DaysFromEpoch(1980, 1, 1) + 60.0 / 86400.0;
  const std::uint32_t date = stamp >> 16, time = stamp & 0xFFFF;
  // In the DOS format the year is 7 bits counted from 1980, the month 4 bits and the day 5 bits.
  // Seconds are stored halved, so 5 bits reach 62, which the check below catches.
  int y = static_cast<int>((date >> 9) & 0x7F) + 1980, m = static_cast<int>((date >> 5) & 0x0F),
      d = static_cast<int>(date & 0x1F);
  int hh = static_cast<int>(time >> 11), mm = static_cast<int>((time >> 5) & 0x3F),
      ss = static_cast<int>((time & 0x1F) * 2);
  // Any out-of-range field gives kInvalidDosDate instead of a date that rolls over into the next
  // month or day.
  if (!ValidDate(y, m, d) || hh > 23 || mm > 59 || ss > 59) return kInvalidDosDate;
  return DaysFromEpoch(y, m, d) + (hh * 3600.0 + mm * 60.0 + ss) / 86400.0;
}

TDateTime TArcCommon::EncodeDateTime(int year, int month, int day, int hour, int minute, int second) {
  return DaysFromEpoch(year, month, day) + (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

void TArcCommon::ReportError(const std::string& file_name, const std::string& extended_msg, int id,
                             const std::string& volume_id) {
  // Once the run is cancelled, every report carries the cancel message instead of its own.
  if (cancelled_) id = msgUserCanceled;
  if (OnError) OnError(*this, file_name, extended_msg, volume_id, id);
}

void TArcCommon::RaiseError(const std::string& file_name, int id, const std::string& extended_msg) {
  ReportError(file_name, extended_msg, id);
  // The exception carries the same id that was reported, cancellation included.
  throw EArcError(cancelled_ ? msgUserCanceled : id, MessageText(cancelled_ ? msgUserCanceled : id));
}

std::string TArcCommon::PlatformName(const std::string& stored, bool utf8) const {
  // Everything from the first NUL on is dropped; a name without a NUL is kept whole.
  std::string name = stored.substr(0, stored.find('\0'));
  // Paths are UTF-8: an OEM or Windows-1251 name is read into it, and so is
  // a name said to be UTF-8 that is not (its bytes would all become one
  // replacement character on Windows, and names that differ would meet).
  if (!utf8 || !text::IsWellFormedUtf8(name)) {
    if (TranslateOemChar)
      name = text::Cp1251ToUtf8(text::Recode(name, text::FromEncodingTable(text::CodePage::Oem866)));
    else
      name = text::Cp1251ToUtf8(name);
  }
  // This runs after recoding, so it works on UTF-8, where these ASCII bytes never occur inside a
  // multibyte character.
  for (char& c : name)
    if (c == '/' || c == '\\') c = os::kPathSeparator;
  return name;
}

void TArcCommon::DecryptHook(std::uint8_t* data, std::size_t size) {
  // Bytes pass unchanged when no entry is being decrypted. The ZIP cipher is applied only when the
  // reader has set zip_cipher_.
  if (!decrypting_) return;
  if (zip_cipher_) cipher_.Decrypt(data, size);
}

}  // namespace archive
