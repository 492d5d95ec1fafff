// TUnCab without the cabinet library, and how it reads the library's error
// record. Both hold on every platform.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace archive
