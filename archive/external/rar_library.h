// The RAR extraction library's records and entry points, as its documented
// interface lays them out. The records are filled and read by the library, so
// their layout is fixed: 572 bytes for the header record in a 32-bit process,
// 584 in a 64-bit one (its comment buffer is a pointer).
#pragma once

#include <cstdint>

#include "archive/external/library_call.h"

namespace archive {

struct RarOpenArchiveRecord {
  char* arc_name;
  unsigned open_mode;     // kRarOpenExtract
  unsigned open_result;   // 0, or a result code
  char* cmt_buf;
  unsigned cmt_buf_size;
  unsigned cmt_size;
  unsigned cmt_state;
};

struct RarHeaderRecord {
  char arc_name[260];
  char file_name[260];    // OEM characters
  unsigned flags;
  unsigned pack_size;
  unsigned unp_size;
  unsigned host_os;
  unsigned file_crc;
  unsigned file_time;     // packed DOS stamp, date in the high word
  unsigned unp_ver;
  unsigned method;
  unsigned file_attr;
  char* cmt_buf;
  unsigned cmt_buf_size;
  unsigned cmt_size;
  unsigned cmt_state;
};
static_assert(sizeof(RarHeaderRecord) == (sizeof(void*) == 4 ? 572 : 584),
              "the library's header record");

// The open record of the wide entry point; the library lays its records out
// without padding.
#pragma pack(push, 1)
struct RarOpenArchiveRecordEx {
  char* arc_name;
  wchar_t* arc_name_w;    // used when set: names outside the ANSI code page
  unsigned open_mode;
  unsigned open_result;
  char* cmt_buf;
  unsigned cmt_buf_size;
  unsigned cmt_size;
  unsigned cmt_state;
  unsigned flags;
  void* callback;
  std::intptr_t user_data;
  unsigned op_flags;
  wchar_t* cmt_buf_w;
  wchar_t* mark_of_the_web;
  unsigned reserved[23];
};
#pragma pack(pop)

constexpr unsigned kRarOpenExtract = 1;
constexpr int kRarSkip = 0, kRarTest = 1, kRarExtract = 2;
// Header flags: the file goes on from the previous volume / into the next one.
constexpr unsigned kRarSplitBefore = 0x01, kRarSplitAfter = 0x02;
// Callback messages.
constexpr unsigned kRarChangeVolume = 0, kRarProcessData = 1, kRarNeedPassword = 2;

using RarHandle = void*;
using RarCallback = int(LV_STDCALL*)(unsigned msg, std::intptr_t user_data, std::intptr_t p1,
                                     std::intptr_t p2);

// Entry points: "RAROpenArchive", "RARCloseArchive", "RARReadHeader",
// "RARProcessFile", "RARSetCallback"; the wide ones, "RAROpenArchiveEx" and
// "RARProcessFileW", are used where the library has them (null otherwise).
struct RarLibrary {
  RarHandle(LV_STDCALL* open_archive)(RarOpenArchiveRecord* data);
  int(LV_STDCALL* close_archive)(RarHandle archive);
  int(LV_STDCALL* read_header)(RarHandle archive, RarHeaderRecord* header);
  int(LV_STDCALL* process_file)(RarHandle archive, int operation, char* dest_path, char* dest_name);
  void(LV_STDCALL* set_callback)(RarHandle archive, RarCallback callback, std::intptr_t user_data);
  RarHandle(LV_STDCALL* open_archive_ex)(RarOpenArchiveRecordEx* data);
  int(LV_STDCALL* process_file_w)(RarHandle archive, int operation, wchar_t* dest_path, wchar_t* dest_name);
};

}  // namespace archive
