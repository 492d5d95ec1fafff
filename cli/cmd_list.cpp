// lorvex-cli list ARCHIVE [--mask M]: name, unpacked size and date of every
// entry that passes the mask ("*.*" by default).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "archive/arc_lister.h"
#include "archive/messages.h"
#include "cli/commands.h"
#include "cli/output.h"

namespace {

// "YYYY-MM-DD HH:MM:SS" of a date-time value (days since 1899-12-30).
std::string FormatDateTime(archive::TDateTime value) {
  // floor rather than truncation keeps values before 1899-12-30 on the right day with a positive
  // fraction; for example, -0.25 gives day -1 and 64800 seconds, which is 18:00 on 1899-12-29.
  long long days = static_cast<long long>(std::floor(value));
  long long secs = std::llround((value - static_cast<double>(days)) * 86400.0);
  // Rounding a fraction such as 0.999999 days yields 86400 seconds, which becomes 00:00:00 of the
  // next day.
  if (secs >= 86400) {
    ++days;
    secs -= 86400;
  }
  // Civil date from days since 1970-01-01 (1899-12-30 is 25569 days before).
  long long z = days - 25569 + 719468;
  // Counts whole 400-year cycles of 146097 days, with the offset making the division round down
  // for negative z.
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long y = yoe + era * 400;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const long long d = doy - (153 * mp + 2) / 5 + 1;
  // Months run from March (mp 0), so January and February fall in the next calendar year. For
  // example, 25569.5 gives z 719468, doy 306 and mp 10, which is 1970-01-01 12:00:00.
  const long long m = mp < 10 ? mp + 3 : mp - 9;
  if (m <= 2) ++y;
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", y, m, d, secs / 3600,
                secs / 60 % 60, secs % 60);
  return buf;
}

}  // namespace

int RunListCommand(int argc, char** argv) {
  std::string path, mask = "*.*";
  // The first bare argument is the archive; a second one clears the path and ends the loop, which
  // leads to the usage message.
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--mask") == 0 && i + 1 < argc)
      mask = argv[++i];
    else if (path.empty())
      path = argv[i];
    else
      path.clear(), i = argc;
  }
  if (path.empty()) {
    cli::Write(stderr, "usage: lorvex-cli list ARCHIVE [--mask M]\n");
    return 2;
  }
  archive::TArcLister lister;
  lister.FileSpec = {mask};
  lister.SetArchiveFile(path);
  // An unrecognized kind ends with status 1 before any listing, not with the usage status 2.
  if (archive::IsNotAnArchive(lister.ArcType())) {
    cli::Print(stderr, "%s: not an archive (%s)\n", path.c_str(), archive::ArcTypeName(lister.ArcType()));
    return 1;
  }
  // Prints each entry the lister reports, reading it through Entry() of the sender, which is this
  // lister.
  lister.OnRead = [](archive::TArcCommon& sender, int, int) {
    const archive::TArcEntry& e = static_cast<archive::TArcLister&>(sender).Entry();
    cli::Print(stdout, "%s\t%lld\t%s\n", e.file_name.c_str(), static_cast<long long>(e.unpacked_size),
                FormatDateTime(e.date).c_str());
  };
  int errors = 0;
  lister.OnError = [&errors](archive::TArcCommon&, const std::string& file, const std::string& ext,
                             const std::string&, int id) {
    ++errors;
    cli::Print(stderr, "error %d: %s: %s%s%s\n", id, archive::MessageText(id), file.c_str(),
                 ext.empty() ? "" : " ", ext.c_str());
  };
  // A damaged archive lists what it can and says why it stopped: a failure.
  const bool listed = lister.List();
  // Either a false return from List or any reported error gives status 1.
  return listed && errors == 0 ? 0 : 1;
}
