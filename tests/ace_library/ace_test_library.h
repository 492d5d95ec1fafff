// A stand-in for the ACE extraction library, for the tests of TUnACE: it
// exports the library's five entry points, reads archives whose entries are
// stored (it decodes nothing else), and drives the application's callbacks in
// the order the library does, writing the files it extracts into the folder
// it is given with the stored names. It keeps a log of what it was handed and
// what its callbacks answered, so that tests can check both.
//
// Built twice: as a static library linked into the native test, bound
// through the loader seam, and as "unacev2.dll" placed beside the Windows
// test, found there by the real loader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/external/ace_records.h"

namespace ace_test {

struct Log {
  // ACEInitDll and the init record as it came.
  int init_calls = 0;
  bool obj_set = false;
  std::uint32_t max_archive_test_bytes = 0;
  std::uint32_t max_file_buf_size = 0;
  std::uint32_t comment_buf_size = 0;
  bool comment_buf_set = false;
  std::string temp_dir;
  bool info_callback = false, error_callback = false, request_callback = false, state_callback = false;

  // The last ACEExtract and its record.
  int extract_calls = 0, test_calls = 0, list_calls = 0, read_archive_data_calls = 0;
  std::string archive_name;
  std::string file_list;
  std::string destination_dir;
  int exclude_path = -1;
  std::string decrypt_password;
  int result = -1;

  // What happened, one line each: "start <name>", "overwrite <name>: yes|no|cancel",
  // "password <name>: <password>|no|cancel", "error <code hex> <name>: ok|cancel",
  // "write <path>", "skip <name>", "crc <name> <0|1>: ok|cancel",
  // "volume <name>: ok <new name>|no|cancel", "stop".
  std::vector<std::string> events;
  int progress_calls = 0;
};

}  // namespace ace_test

#if defined(_WIN32) && defined(ACE_TEST_LIBRARY_DLL)
#define ACE_TEST_EXPORT __declspec(dllexport)
#else
#define ACE_TEST_EXPORT
#endif

extern "C" {
ACE_TEST_EXPORT int LV_STDCALL ACEInitDll(archive::AceInitRecord* init);
ACE_TEST_EXPORT int LV_STDCALL ACEReadArchiveData(char* archive_name, archive::AceReadArchiveDataRecord* data);
ACE_TEST_EXPORT int LV_STDCALL ACEList(char* archive_name, archive::AceListRecord* list);
ACE_TEST_EXPORT int LV_STDCALL ACETest(char* archive_name, archive::AceTestRecord* test);
ACE_TEST_EXPORT int LV_STDCALL ACEExtract(char* archive_name, archive::AceExtractRecord* extract);
// The log of this copy of the library, and a fresh start for it.
ACE_TEST_EXPORT ace_test::Log* AceTestLibraryLog();
ACE_TEST_EXPORT void AceTestLibraryReset();
}
