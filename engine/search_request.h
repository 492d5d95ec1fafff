// The search settings a run captures when it starts; fixed for the run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/encoding.h"

namespace engine {

enum class DateFilterMode { Off, LastDays, Between };

struct SearchRequest {
  std::string Query;                 // FndStr, Windows-1251
  std::vector<std::string> Folders;  // ticked roots, in list order
  std::string FileMasks = "*";       // ';'-separated
  bool Subfolders = true;            // cSubdir
  bool ExcludeOn = false;            // cNoFind
  std::string ExclusionMasks;        // mnofind
  bool MinSizeOn = false;            // cSize2
  std::int64_t MinSizeKb = 0;
  bool MaxSizeOn = false;            // cSize
  std::int64_t MaxSizeKb = 0;
  DateFilterMode DateMode = DateFilterMode::Off;  // cDate with its radio buttons
  int Days = 1;                      // SpinD, 1..365
  double DateFrom = 0, DateTo = 0;   // DateTimePicker1/2, local date-times (days since 1899-12-30)
  bool TextOnly = false;             // cTextOnly
  bool CaseSensitive = false;        // cReg
  CodePageChoice Pages;              // cWIN, cOEM, cKOI, cISO, cUNI
  bool Rtf = false;                  // cRTF
  bool Archives = false;             // cArh
  bool ArchivesByMask = false;       // rbArhMask (else rbAllArh)
  std::string ArchiveMasks;          // arhMask
  std::string NotUnpackMasks;        // arhNotMask
  bool ArchiveSizeLimitOn = false;   // caSize
  std::string ArchiveSizeLimitText;  // options' Edit1, KiB
  int MaxNesting = 10;               // SpinA, 1..255
  // What the unpacking of one outermost archive (its nested archives
  // included) may write in total, MiB; an archive that goes over is
  // abandoned and searched as a file. 0: no cap.
  std::int64_t UnpackCapMb = kDefaultUnpackCapMb;
  static constexpr std::int64_t kDefaultUnpackCapMb = 1024;
};

}  // namespace engine
