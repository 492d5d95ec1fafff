// The cabinet library's decompression interface (FDI): its records, its
// callbacks and its entry points, as documented. Handles are pointer-sized;
// the library's "long" is 32 bits on Windows.
#pragma once

#include <cstdint>

#include "archive/external/library_call.h"

namespace archive {

// The library's error record.
struct CabErrorRecord {
  int erf_oper;   // error code
  int erf_type;   // further detail (the C run-time error, where there is one)
  int f_error;    // set when there was an error
};

// What the library tells about a cabinet.
struct CabCabinetInfo {
  std::int32_t cb_cabinet;
  std::uint16_t c_folders;
  std::uint16_t c_files;
  std::uint16_t set_id;
  std::uint16_t i_cabinet;
  int f_reserve;
  int has_prev;
  int has_next;
};

// A notice of the copy pass.
struct CabNotification {
  std::int32_t cb;
  char* psz1;
  char* psz2;
  char* psz3;
  void* pv;
  std::intptr_t hf;
  std::uint16_t date;
  std::uint16_t time;
  std::uint16_t attribs;
  std::uint16_t set_id;
  std::uint16_t i_cabinet;
  std::uint16_t i_folder;
  int fdie;
};

// Notice types, and what the notify callback answers to each: -1 always
// stops the copy (the error record then says "aborted"); otherwise 0 for the
// cabinet information, a partial file, the next cabinet (once its path may be
// opened) and the enumeration notice; for a file to copy, 0 skips it and any
// other value is the handle its data is written to; TRUE once the file of a
// close notice is closed.
enum CabNotificationType : int {
  kCabCabinetInfo = 0,
  kCabPartialFile = 1,
  kCabCopyFile = 2,
  kCabCloseFileInfo = 3,
  kCabNextCabinet = 4,
  kCabEnumerate = 5,
};

// Library error codes (the others: 1 cabinet not found, 2 not a cabinet,
// 3 unknown version, 5 out of memory, 6 unknown compression, 7 decompression
// failed, 8 target file, 9 reserve sizes differ, 10 wrong cabinet).
constexpr int kCabErrorNone = 0, kCabErrorCorrupt = 4, kCabErrorUserAbort = 11;
constexpr int kCabCpuUnknown = -1;

using CabContext = void*;
using CabAlloc = void*(LV_CDECL*)(std::uint32_t size);
using CabFree = void(LV_CDECL*)(void* memory);
using CabOpen = std::intptr_t(LV_CDECL*)(char* file, int oflag, int pmode);
using CabRead = std::uint32_t(LV_CDECL*)(std::intptr_t hf, void* buffer, std::uint32_t count);
using CabWrite = std::uint32_t(LV_CDECL*)(std::intptr_t hf, void* buffer, std::uint32_t count);
using CabClose = int(LV_CDECL*)(std::intptr_t hf);
using CabSeek = std::int32_t(LV_CDECL*)(std::intptr_t hf, std::int32_t distance, int origin);
using CabNotify = std::intptr_t(LV_CDECL*)(int type, CabNotification* notification);

// Entry points: "FDICreate", "FDIIsCabinet", "FDICopy", "FDIDestroy".
struct CabLibrary {
  CabContext(LV_CDECL* create)(CabAlloc alloc, CabFree free, CabOpen open, CabRead read, CabWrite write,
                               CabClose close, CabSeek seek, int cpu_type, CabErrorRecord* error);
  int(LV_CDECL* is_cabinet)(CabContext context, std::intptr_t hf, CabCabinetInfo* info);
  int(LV_CDECL* copy)(CabContext context, char* cabinet, char* cabinet_path, int flags, CabNotify notify,
                      void* decrypt, void* user);
  int(LV_CDECL* destroy)(CabContext context);
};

}  // namespace archive
