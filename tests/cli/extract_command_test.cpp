// lorvex-cli extract as a user runs it, into folders that already hold the
// user's files: a GZIP holding a TAR gives only the TAR's members (the TAR
// itself never takes a user's file's place), and the count says only what
// was written whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "os/dir_listing.h"
#include "os/path.h"
#include "os/temp_folder.h"
#ifdef _WIN32
#include "os/win32_long_path.h"
#endif
#include "tests/archive/archive_test_util.h"

namespace {

using archive_test::Exists;
using archive_test::Fixture;
using archive_test::ReadFile;
using archive_test::ScratchDir;
using archive_test::WriteFile;

struct CliRun {
  int status = -1;
  std::string output;
};

// LORVEX_CLI_UNDER_TEST names another build of the program to run these
// checks against (an older one, to see them fail).
std::string CliPath() {
  const char* other = std::getenv("LORVEX_CLI_UNDER_TEST");
  return other && *other ? other : LORVEX_CLI;
}

CliRun RunCli(const std::string& args) {
  const std::string command = "\"" + CliPath() + "\" " + args;
#ifdef _WIN32
  FILE* pipe = ::_wpopen(os::PathToWide("\"" + command + " 2>&1\"").c_str(), L"r");
#else
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
#endif
  CliRun run;
  if (!pipe) return run;
  char buffer[512];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
#ifdef _WIN32
  run.status = ::_pclose(pipe);
#else
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  return run;
}

// Entries of the temporary folder the extract command makes for a TAR.
std::vector<std::string> TarFoldersLeft() {
  std::vector<std::string> left;
  os::DirListing listing;
  os::DirEntry e;
  if (listing.Open(os::TempFolder(), e) != os::ListingStart::Ok) return left;
  do {
    if (e.Name.rfind("lorvex-cli-tar", 0) == 0) left.push_back(e.Name);
  } while (listing.Next(e));
  return left;
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// Folders keep no trailing separator on the command line.
std::string Dir(const ScratchDir& d) { return d.Path().substr(0, d.Path().size() - 1); }

TEST(ExtractCommand, GzipHoldingATarNeverTouchesTheUsersFileOfItsName) {
  struct Case {
    const char* what;
    const char* fixture;
    const char* user_file;  // a file of the GZIP member's own name
    const char* options;
    std::vector<const char*> members;
  };
  const Case cases[] = {
      {"stored name with a folder", "gzip/docsname.gz", "docs/notes.txt", "", {"docs/binary.bin"}},
      {"the .tar of a .tgz", "gzip/pack.tgz", "pack.tar", "", {"text.txt", "docs/binary.bin"}},
      {"the .tar of a .tgz, skipping existing files", "gzip/pack.tgz", "pack.tar", " --skip-existing",
       {"text.txt", "docs/binary.bin"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    WriteFile(dir / c.user_file, "the user's file\n");
    const CliRun run = RunCli("extract " + Quoted(Fixture(c.fixture)) + " " + Quoted(Dir(dir)) + c.options);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("extracted: " + std::to_string(c.members.size()) + "\n"), std::string::npos)
        << run.output;
    EXPECT_EQ(ReadFile(dir / c.user_file), "the user's file\n");
    for (const char* member : c.members) EXPECT_TRUE(Exists(dir / member)) << member;
  }
  // The TAR's own folder went with it.
  EXPECT_EQ(TarFoldersLeft(), std::vector<std::string>{});
}

// A GZIP member that is no TAR is still written as itself, replacing a file
// of its name (the user asked for it), and a second run with
// --skip-existing keeps that file.
TEST(ExtractCommand, GzipOfAPlainFileIsWrittenAsItself) {
  ScratchDir dir;
  WriteFile(dir / "notes.txt", "old\n");
  CliRun run = RunCli("extract " + Quoted(Fixture("gzip/notes.txt.gz")) + " " + Quoted(Dir(dir)));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("extracted: 1\n"), std::string::npos) << run.output;
  const std::string text = ReadFile(Fixture("src/text.txt"));
  EXPECT_EQ(ReadFile(dir / "notes.txt"), text);
  WriteFile(dir / "notes.txt", "old\n");
  run = RunCli("extract " + Quoted(Fixture("gzip/notes.txt.gz")) + " " + Quoted(Dir(dir)) + " --skip-existing");
  EXPECT_NE(run.output.find("extracted: 0\n"), std::string::npos) << run.output;
  EXPECT_EQ(ReadFile(dir / "notes.txt"), "old\n");
}

// An entry that fails its CRC is reported and not counted; an existing file
// of its name stays.
TEST(ExtractCommand, AnEntryFailingItsCrcIsNotCounted) {
  ScratchDir src;
  archive_test::ZipItem good{"good.txt", "good data\n"};
  archive_test::ZipItem bad{"bad.txt", "bad data\n"};
  bad.bad_crc = true;
  WriteFile(src / "x.zip", archive_test::BuildZip({good, bad}));
  for (const bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "over an existing file" : "into an empty folder");
    ScratchDir dir;
    if (existing) WriteFile(dir / "bad.txt", "kept\n");
    const CliRun run = RunCli("extract " + Quoted(src / "x.zip") + " " + Quoted(Dir(dir)));
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("extracted: 1\n"), std::string::npos) << run.output;
    EXPECT_EQ(ReadFile(dir / "good.txt"), "good data\n");
    if (existing) {
      EXPECT_EQ(ReadFile(dir / "bad.txt"), "kept\n");
    }
  }
}

}  // namespace
