// The records the ACE extraction library takes and passes to its callbacks,
// laid out as its published interface declares them for a 32-bit process
// (the only kind the library exists for): 32-bit numbers and flags, pointers,
// and zero-filled reserved areas the library may grow into. A 64-bit build
// keeps the same field order with 64-bit pointers; that is what our own test
// library is built against.
#pragma once

#include <cstdint>

#include "archive/external/library_call.h"

namespace archive {

using AceUlong = std::uint32_t;   // the interface's ULONG
using AceBool = std::int32_t;     // the interface's BOOL

union AceInfoCallbackRecord;
union AceErrorCallbackRecord;
union AceRequestCallbackRecord;
union AceStateCallbackRecord;

using AceInfoCallback = int(LV_STDCALL*)(AceInfoCallbackRecord* info);
using AceErrorCallback = int(LV_STDCALL*)(AceErrorCallbackRecord* error);
using AceRequestCallback = int(LV_STDCALL*)(AceRequestCallbackRecord* request);
using AceStateCallback = int(LV_STDCALL*)(AceStateCallbackRecord* state);

// Where archive comments are exchanged.
struct AceCommentRecord {
  char* buf;
  AceUlong buf_size;
  AceUlong state;
};

// What the library keeps for the whole process; given to ACEInitDll and passed
// back with every callback.
struct AceGlobalData {
  void* obj;                       // the application's own pointer
  AceUlong max_archive_test_bytes; // how far into a file a header is looked for
  AceUlong max_file_buf_size;      // buffer size of its file I/O
  AceCommentRecord comment;
  char* decrypt_password;          // may be changed from a callback
  AceBool use_vb_structures;
  char reserved1[60];
  char* encrypt_password;
  char* temp_dir;
  char* key_path;
  char* user_av;
  char* is_general_key;
  void* owner_window;
  AceUlong compression_level;
  char reserved2[56];
  AceInfoCallback info_callback;
  AceErrorCallback error_callback;
  AceRequestCallback request_callback;
  AceStateCallback state_callback;
  char reserved3[64];
};

struct AceInitRecord {
  AceGlobalData global_data;
  char reserved[64];
};

struct AceArchiveData {
  char* archive_name;              // a callback may point it at another volume
  AceUlong volume_number;
  AceUlong flags;
  AceUlong host_created;
  AceUlong time_created;
  AceUlong version_created;
  AceUlong version_extract;
  char* av;
  char reserved[64];
};

struct AceFileData {
  char* source_file_name;          // the stored (relative) name, OEM characters
  char* destination_file_name;     // where it is written (extraction)
  AceUlong flags;                  // kAceFile* below
  AceUlong crc32;
  AceUlong method;                 // 0 stored, 1 LZ77, 2 version 2.0
  AceUlong dictionary;
  std::uint64_t compressed_size;
  std::uint64_t size;
  AceUlong time;                   // packed DOS stamp
  AceUlong attributes;
  char reserved[64];
};

struct AceProgressData {
  char* addr;                      // the block of unpacked data just done
  AceUlong size;
  std::uint64_t total_processed_size;
  std::uint64_t total_compressed_size;
  std::uint64_t total_size;
  std::uint64_t file_processed_size;
  std::uint64_t file_compressed_size;
  std::uint64_t file_size;
};

// Which files an operation takes.
struct AceFilesRecord {
  char* source_dir;
  char* file_list;                 // names separated by CR; empty means all
  char* exclude_list;
  AceBool full_match;
  AceBool recurse_sub_dirs;
  char reserved[60];
};

struct AceReadArchiveDataRecord {
  AceArchiveData* archive_data;
  char reserved[64];
};

struct AceListRecord {
  AceFilesRecord files;
  char reserved[64];
};

struct AceTestRecord {
  AceFilesRecord files;
  char* decrypt_password;
  char reserved[64];
};

struct AceExtractRecord {
  AceFilesRecord files;
  char* destination_dir;
  AceBool exclude_path;            // write every file without its folders
  char* decrypt_password;
  char reserved[64];
};

// --- callback records: each starts with its type, code and operation ---------
struct AceCallbackGlobal {
  AceUlong structure_type;
  AceUlong code;
  AceUlong operation;
  AceGlobalData* global_data;
};

struct AceCallbackArchive {
  AceUlong structure_type;
  AceUlong code;
  AceUlong operation;
  AceGlobalData* global_data;
  AceArchiveData* archive_data;
};

struct AceCallbackArchivedFile {
  AceUlong structure_type;
  AceUlong code;
  AceUlong operation;
  AceGlobalData* global_data;
  AceArchiveData* archive_data;
  AceFileData* file_data;
};

struct AceCallbackRealFile {
  AceUlong structure_type;
  AceUlong code;
  AceUlong operation;
  AceGlobalData* global_data;
  AceArchiveData* archive_data;
  char* file_name;
};

struct AceCallbackProgress {
  AceUlong structure_type;
  AceUlong code;
  AceUlong operation;
  AceGlobalData* global_data;
  AceArchiveData* archive_data;
  AceFileData* file_data;
  AceProgressData* progress_data;
};

struct AceCallbackCrcCheck {
  AceUlong structure_type;
  AceUlong code;
  AceUlong operation;
  AceGlobalData* global_data;
  AceArchiveData* archive_data;
  AceFileData* file_data;
  AceBool crc_ok;
};

union AceInfoCallbackRecord {
  AceUlong structure_type;
  AceCallbackGlobal global;
  AceCallbackArchive archive;
  AceCallbackRealFile real_file;
};

union AceErrorCallbackRecord {
  AceUlong structure_type;
  AceCallbackGlobal global;
  AceCallbackArchive archive;
  AceCallbackArchivedFile archived_file;
  AceCallbackRealFile real_file;
};

union AceRequestCallbackRecord {
  AceUlong structure_type;
  AceCallbackGlobal global;
  AceCallbackArchive archive;
  AceCallbackArchivedFile archived_file;
  AceCallbackRealFile real_file;
};

union AceStateCallbackRecord {
  AceUlong structure_type;
  AceCallbackArchive archive;
  AceCallbackArchivedFile archived_file;
  AceCallbackProgress progress;
  AceCallbackCrcCheck crc_check;
};

// Structure types (the first field of every callback record).
enum : AceUlong {
  kAceTypeGlobal = 0,
  kAceTypeArchive = 1,
  kAceTypeArchivedFile = 2,
  kAceTypeRealFile = 3,
  kAceTypeSpace = 4,
  kAceTypeSfxFile = 5,
  kAceTypeCopy = 6,
  kAceTypeProgress = 7,
  kAceTypeCrcCheck = 8,
};

// Operations.
enum : AceUlong { kAceOperationList = 0, kAceOperationTest = 1, kAceOperationExtract = 3 };

// Answers of the application's callbacks.
enum : int { kAceAnswerOk = 0, kAceAnswerNo = 1, kAceAnswerCancel = 2 };
constexpr int kAceAnswerYes = kAceAnswerOk;

// Error callback codes the extraction can raise.
enum : AceUlong {
  kAceErrorMemory = 0x200,
  kAceErrorArchiveBroken = 0x22c,
  kAceErrorNoFiles = 0x22e,
  kAceErrorIsNotAnArchive = 0x22f,
  kAceErrorOpenArchiveRead = 0x226,
  kAceErrorReadArchive = 0x228,
  kAceErrorCreationNameInUse = 0x240,
  kAceErrorWrite = 0x244,
  kAceErrorOpenWrite = 0x246,
  kAceErrorMethod = 0x24a,
  kAceErrorExtractSpace = 0x24b,
  kAceErrorCreation = 0x24c,
  kAceErrorOverwriteDelete = 0x24d,
};

// Request callback codes.
enum : AceUlong {
  kAceRequestChangeVolume = 0x321,   // archive record; archive_name may be changed
  kAceRequestOverwrite = 0x340,      // archived-file record
  kAceRequestPassword = 0x343,       // archived-file record; answer in decrypt_password
  kAceRequestOverwriteSysFile = 0x344,
};

// State callback codes.
enum : AceUlong {
  kAceStateStartArchive = 0x400,
  kAceStateStartFile = 0x410,
  kAceStateEndNoCrcCheck = 0x411,
  kAceStateProgress = 0x420,
  kAceStateEndCrcCheck = 0x430,
};

// File flags of AceFileData.
enum : AceUlong {
  kAceFileSplitBefore = 0x1000,
  kAceFileSplitAfter = 0x2000,
  kAceFilePassword = 0x4000,
};

// Results of the entry points.
enum : int {
  kAceResultOk = 0,
  kAceResultMemory = 1,
  kAceResultNoFiles = 2,
  kAceResultNotFound = 3,
  kAceResultDiskFull = 4,
  kAceResultOpen = 5,
  kAceResultRead = 6,
  kAceResultWrite = 7,
  kAceResultCommandLine = 8,
  kAceResultCrc = 9,
  kAceResultOther = 10,
  kAceResultExists = 11,
  kAceResultUserBreak = 255,
};

// The layout of a 32-bit process, where the library lives.
static_assert(sizeof(void*) != 4 || sizeof(AceGlobalData) == 256, "the library's global data");
static_assert(sizeof(void*) != 4 || sizeof(AceInitRecord) == 320, "the library's init record");
static_assert(sizeof(void*) != 4 || sizeof(AceFilesRecord) == 80, "the library's file list record");
static_assert(sizeof(void*) != 4 || sizeof(AceExtractRecord) == 156, "the library's extract record");
static_assert(sizeof(void*) != 4 || sizeof(AceFileData) == 112, "the library's file data");

}  // namespace archive
