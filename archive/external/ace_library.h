// The ACE extraction library's entry points. The records they take are laid
// out in ace_records.h.
#pragma once

#include "archive/external/library_call.h"

namespace archive {

struct AceInitRecord;
struct AceReadArchiveDataRecord;
struct AceListRecord;
struct AceTestRecord;
struct AceExtractRecord;

// Entry points: "ACEInitDll", "ACEReadArchiveData", "ACEList", "ACETest",
// "ACEExtract".
struct AceLibrary {
  int(LV_STDCALL* init_dll)(AceInitRecord* data);
  int(LV_STDCALL* read_archive_data)(char* archive_name, AceReadArchiveDataRecord* data);
  int(LV_STDCALL* list)(char* archive_name, AceListRecord* list);
  int(LV_STDCALL* test)(char* archive_name, AceTestRecord* test);
  int(LV_STDCALL* extract)(char* archive_name, AceExtractRecord* extract);
};

}  // namespace archive
