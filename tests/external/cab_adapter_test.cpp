// TUnCab without the cabinet library, and how it reads the library's error
// record. Both hold on every platform.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "archive/external/external_libraries.h"
#include "archive/external/un_cab.h"
#include "archive/messages.h"
#include "tests/archive_readers/fixture_files.h"
#include "tests/archive_readers/reader_run.h"

namespace archive {
namespace {

std::string OwnFixture(const std::string& name) { return std::string(LORVEX_TEST_DATA) + "/cab/" + name; }

TEST(CabAdapterTest, WithoutTheLibraryNothingIsExtracted) {
  ReleaseExternalLibraries();
  ASSERT_EQ(nullptr, CabLibraryEntries());
  readers_test::TempFolder target;
  auto x = readers_test::ExtractorFor(OwnFixture("stored.cab"));
  ASSERT_NE(nullptr, x);
  ASSERT_NE(nullptr, dynamic_cast<TUnCab*>(x.get()));
  const readers_test::RunResult r = readers_test::ExtractAll(*x, OwnFixture("stored.cab"), target.Dir());
  EXPECT_EQ(0, r.count);
  EXPECT_EQ(std::vector<int>{msgCabinetNotFound}, r.errors);
  EXPECT_FALSE(readers_test::Exists(target.File("text.txt")));
}

TEST(CabAdapterTest, ALibraryMissingAnEntryPointIsUnavailable) {
  ReleaseExternalLibraries();
  static int module = 0;
  ModuleLoader loader;
  loader.load = [](const std::string& name, bool) -> void* { return name == kCabLibraryName ? &module : nullptr; };
  // Every entry point but one; none is ever called.
  loader.entry_point = [](void*, const char* entry) -> void* {
    return std::string(entry) == "FDICopy" ? nullptr : &module;
  };
  loader.release = [](void*) {};
  LoadExternalLibraries({}, loader);
  EXPECT_EQ(nullptr, CabLibraryEntries());
  readers_test::TempFolder target;
  TUnCab x;
  const readers_test::RunResult r = readers_test::ExtractAll(x, OwnFixture("stored.cab"), target.Dir());
  EXPECT_EQ(0, r.count);
  EXPECT_EQ(std::vector<int>{msgCabinetNotFound}, r.errors);
  ReleaseExternalLibraries();
}

// Reaches the error-record check of the adapter.
class ErrorRecordProbe : public TUnCab {
 public:
  using TUnCab::CheckErrorRecord;
};

TEST(CabAdapterTest, ErrorRecordBecomesAReportOrAnError) {
  struct Case {
    int code, type;
    int reported;          // message id, 0 for none
    const char* raised;    // ECabinetError text, nullptr for none
  };
  const Case cases[] = {
      {0, 0, 0, nullptr},                          // no error
      {11, 0, 0, nullptr},                         // aborted by us
      {4, 0, msgCorruptInput, nullptr},            // corrupt cabinet
      {2, 0, 0, "Cabinet error 2 (type 0)"},       // not a cabinet
      {7, 3, 0, "Cabinet error 7 (type 3)"},       // decompression failed
      {8, 28, 0, "Cabinet error 8 (type 28)"},     // target file
      {-5, -1, 0, "Cabinet error -5 (type -1)"},   // a code the library does not document
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ErrorRecordProbe probe;
    std::vector<int> reported;
    probe.OnError = [&](TArcCommon&, const std::string&, const std::string&, const std::string&, int id) {
      reported.push_back(id);
    };
    CabErrorRecord record{c.code, c.type, c.code != 0};
    if (c.raised) {
      try {
        probe.CheckErrorRecord(record);
        ADD_FAILURE() << "nothing raised";
      } catch (const ECabinetError& e) {
        EXPECT_STREQ(c.raised, e.what());
        EXPECT_EQ(c.code, e.Code());
        EXPECT_EQ(c.type, e.Type());
      }
    } else {
      EXPECT_NO_THROW(probe.CheckErrorRecord(record));
    }
    EXPECT_EQ(c.reported ? std::vector<int>{c.reported} : std::vector<int>{}, reported);
  }
}

// A stand-in for the cabinet library: one file "text.txt" of three bytes (the
// name of stored.cab's first record, which the run checks the file against),
// and a library error on request. It checks what the adapter relies on from the
// library's side: the callbacks return to it, whatever the run's handlers do.
namespace fake {
CabErrorRecord* error = nullptr;
CabWrite write = nullptr;
int created = 0, destroyed = 0, copies = 0, returned = 0;
int copy_error = 0;

CabContext LV_CDECL Create(CabAlloc, CabFree, CabOpen, CabRead, CabWrite w, CabClose, CabSeek, int,
                           CabErrorRecord* e) {
  error = e;
  write = w;
  ++created;
  static int context;
  return &context;
}
int LV_CDECL IsCabinet(CabContext, std::intptr_t, CabCabinetInfo*) { return 1; }
int LV_CDECL Copy(CabContext, char*, char*, int, CabNotify notify, void*, void*) {
  ++copies;
  char name[] = "text.txt";
  CabNotification n{};
  n.psz1 = name;
  n.cb = 3;
  n.attribs = 0x20;
  const std::intptr_t hf = notify(kCabCopyFile, &n);
  ++returned;
  if (hf == -1) {
    *error = {kCabErrorUserAbort, 0, 1};
    return 0;
  }
  if (hf > 0) {
    char data[] = "abc";
    write(hf, data, 3);
    n.hf = hf;
    notify(kCabCloseFileInfo, &n);
  }
  if (copy_error) {
    *error = {copy_error, 3, 1};
    return 0;
  }
  return 1;
}
int LV_CDECL Destroy(CabContext) {
  ++destroyed;
  return 1;
}

void Load() {
  ReleaseExternalLibraries();
  created = destroyed = copies = returned = copy_error = 0;
  static int module;
  ModuleLoader loader;
  loader.load = [](const std::string& name, bool) -> void* { return name == kCabLibraryName ? &module : nullptr; };
  loader.entry_point = [](void*, const char* entry) -> void* {
    const std::string e = entry;
    if (e == "FDICreate") return reinterpret_cast<void*>(&Create);
    if (e == "FDIIsCabinet") return reinterpret_cast<void*>(&IsCabinet);
    if (e == "FDICopy") return reinterpret_cast<void*>(&Copy);
    if (e == "FDIDestroy") return reinterpret_cast<void*>(&Destroy);
    return nullptr;
  };
  loader.release = [](void*) {};
  LoadExternalLibraries({}, loader);
}
}  // namespace fake

class CabStandInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::Load();
    ASSERT_NE(nullptr, CabLibraryEntries());
  }
  void TearDown() override { ReleaseExternalLibraries(); }
};

TEST_F(CabStandInTest, OneContextPerComponentForAllItsRuns) {
  {
    TUnCab x;
    for (int run = 0; run < 2; ++run) {
      readers_test::TempFolder target;
      const readers_test::RunResult r = readers_test::ExtractAll(x, OwnFixture("stored.cab"), target.Dir());
      EXPECT_EQ(1, r.count);
      EXPECT_TRUE(r.errors.empty());
      EXPECT_EQ((std::map<std::string, bool>{{"text.txt", true}}), r.verdicts);
      EXPECT_EQ((std::vector<std::uint8_t>{'a', 'b', 'c'}), readers_test::FileBytes(target.File("text.txt")));
    }
    EXPECT_EQ(1, fake::created);
    EXPECT_EQ(4, fake::copies);  // a counting and an extraction pass per run
    EXPECT_EQ(0, fake::destroyed);
  }
  EXPECT_EQ(1, fake::destroyed);
  // A component that outlives the library leaves its context alone.
  {
    TUnCab x;
    readers_test::TempFolder target;
    readers_test::ExtractAll(x, OwnFixture("stored.cab"), target.Dir());
    ReleaseExternalLibraries();
  }
  EXPECT_EQ(2, fake::created);
  EXPECT_EQ(1, fake::destroyed);
}

TEST_F(CabStandInTest, ALibraryErrorEndsTheRunWithoutAMessage) {
  fake::copy_error = 7;
  readers_test::TempFolder target;
  TUnCab x;
  const readers_test::RunResult r = readers_test::ExtractAll(x, OwnFixture("stored.cab"), target.Dir());
  // Raised after the counting pass: the extraction pass never runs.
  EXPECT_EQ(0, r.count);
  EXPECT_EQ(1, fake::copies);
  EXPECT_TRUE(r.errors.empty());
  EXPECT_FALSE(readers_test::Exists(target.File("text.txt")));
}

TEST_F(CabStandInTest, AThrowingHandlerDoesNotUnwindThroughTheLibrary) {
  readers_test::TempFolder target;
  TUnCab x;
  int begun = 0;
  x.OnBegin = [&](TArcCommon&, const std::string&, int, bool&) {
    ++begun;
    throw std::runtime_error("from the caller's handler");
  };
  const readers_test::RunResult r = readers_test::ExtractAll(x, OwnFixture("stored.cab"), target.Dir());
  EXPECT_EQ(1, begun);
  EXPECT_EQ(2, fake::copies);
  EXPECT_EQ(fake::copies, fake::returned);  // every notice came back to the library
  EXPECT_EQ(0, r.count);
  EXPECT_FALSE(readers_test::Exists(target.File("text.txt")));
}

}  // namespace
}  // namespace archive
