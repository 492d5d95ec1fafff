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

// `env` goes before the command (variables set for it).
CliRun RunCliWith(const std::string& env, const std::string& args) {
  const std::string command = env + "\"" + CliPath() + "\" " + args;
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

CliRun RunCli(const std::string& args) { return RunCliWith("", args); }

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

// An archive cut short or shifted is never extracted "with success": the
// central directory missing, or not where the local headers are, is
// reported and the exit code says so; so is a .tgz cut in its data.
TEST(ExtractCommand, ACutOrShiftedArchiveFails) {
  std::vector<archive_test::ZipItem> items;
  std::string tar_members;
  for (int i = 0; i < 300; ++i) {
    archive_test::ZipItem item{"f" + std::to_string(i) + ".txt", "the text of file number " + std::to_string(i) + "\n"};
    item.method = 8;
    items.push_back(item);
  }
  const std::string whole = archive_test::BuildZip(items);
  const std::size_t second = whole.find(std::string("PK\x03\x04", 4), 4);
  ASSERT_NE(second, std::string::npos);
  std::string shifted = whole;
  shifted.insert(second, "JUNK");
  const std::string tgz = ReadFile(Fixture("gzip/pack.tgz"));
  struct Case {
    const char* what;
    std::string bytes;
    const char* name;
  } cases[] = {
      {"cut at 15000 bytes", whole.substr(0, 15000), "cut.zip"},
      {"cut in its central directory", whole.substr(0, whole.size() - 300), "cut.zip"},
      {"4 bytes before the second local header", shifted, "shifted.zip"},
      {"a .tgz cut in its data", tgz.substr(0, tgz.size() / 2), "cut.tgz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir src, dir;
    WriteFile(src / c.name, c.bytes);
    const CliRun run = RunCli("extract " + Quoted(src / c.name) + " " + Quoted(Dir(dir)));
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("error "), std::string::npos) << run.output;
  }
  // The whole archive still extracts cleanly.
  ScratchDir src, dir;
  WriteFile(src / "whole.zip", whole);
  const CliRun run = RunCli("extract " + Quoted(src / "whole.zip") + " " + Quoted(Dir(dir)));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("extracted: 300\n"), std::string::npos) << run.output;
}

// With no temporary folder to put the TAR of a .tgz aside, nothing is
// written: never the TAR over the user's file of its name. A GZIP of a
// plain file is still written as itself.
TEST(ExtractCommand, NoTemporaryFolderNeverWritesTheTarIntoTheFolder) {
  ScratchDir scratch;
  const std::string missing = Dir(scratch) + os::kPathSeparator + "no such folder";
#ifdef _WIN32
  const std::string env = "set \"TMP=" + missing + "\"&& set \"TEMP=" + missing + "\"&& ";
#else
  const std::string env = "TMPDIR=" + Quoted(missing) + " ";
#endif
  struct Case {
    const char* what;
    const char* fixture;
    const char* user_file;
  } cases[] = {
      {"the .tar of a .tgz", "gzip/pack.tgz", "pack.tar"},
      {"a TAR stored under a name with a folder", "gzip/docsname.gz", "docs/notes.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    WriteFile(dir / c.user_file, "the user's file\n");
    const CliRun run = RunCliWith(env, "extract " + Quoted(Fixture(c.fixture)) + " " + Quoted(Dir(dir)));
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(ReadFile(dir / c.user_file), "the user's file\n");
    EXPECT_EQ(archive_test::ListFiles(dir.Path()), std::vector<std::string>{c.user_file});
  }
  ScratchDir dir;
  const CliRun run = RunCliWith(env, "extract " + Quoted(Fixture("gzip/notes.txt.gz")) + " " + Quoted(Dir(dir)));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ReadFile(dir / "notes.txt"), ReadFile(Fixture("src/text.txt")));
}

// A file whose first word names a self-extractor with its archive at 7717,
// too short to reach it, is no archive: list and extract fail.
TEST(ExtractCommand, ASelfExtractorStartPastTheEndIsNoArchive) {
  ScratchDir src, dir;
  std::string bytes = "\xB7\xDF";
  bytes.resize(292, 'x');
  WriteFile(src / "short.arc", bytes);
  const CliRun list = RunCli("list " + Quoted(src / "short.arc"));
  EXPECT_EQ(list.status, 1) << list.output;
  EXPECT_NE(list.output.find("not an archive"), std::string::npos) << list.output;
  const CliRun extract = RunCli("extract " + Quoted(src / "short.arc") + " " + Quoted(Dir(dir)));
  EXPECT_EQ(extract.status, 1) << extract.output;
  EXPECT_EQ(extract.output.find("extracted:"), std::string::npos) << extract.output;
}

}  // namespace
