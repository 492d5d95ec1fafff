// TUnACE against the stand-in ACE library (tests/ace_library): the records it
// hands over, the order of the library's calls and every answer the adapter
// gives. The stand-in reads stored entries only, so ACE decoding itself is
// not tested here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ace_archive_builder.h"
#include "ace_binding.h"
#include "archive/external/un_ace.h"
#include "archive/messages.h"
#include "os/fs_write.h"
#include "os/path.h"
#include "os/temp_folder.h"
#include "tests/archive/archive_test_util.h"

namespace {

using ace_test::AceBinding;
using ace_test::AceItem;
using ace_test::BuildAce;
using archive_test::Exists;
using archive_test::ListFiles;
using archive_test::ReadFile;
using archive_test::ScratchDir;
using archive_test::SharedFixture;
using archive_test::WriteFile;

// One OnError report: message id, file and extended text; the other string argument is not kept.
struct Reported {
  int id;
  std::string file, extended;
};

// One TUnACE over `archive` with every message it reports collected.
struct AceRun {
  // FileSpec '*.*' selects every entry unless a test narrows it; OnError appends to reported,
  // which Count reads.
  AceRun(const std::string& archive, const std::string& extract_dir) {
    ace.SetArchiveFile(archive);
    ace.SetExtractDir(extract_dir);
    ace.FileSpec = {"*.*"};
    ace.OnError = [this](archive::TArcCommon&, const std::string& file, const std::string& extended,
                         const std::string&, int id) { reported.push_back({id, file, extended}); };
  }
  // An empty extended counts every report with that id; otherwise the extended text must match as
  // well, as with 'OnFileExists'.
  int Count(int id, const std::string& extended = "") const {
    return static_cast<int>(std::count_if(reported.begin(), reported.end(), [&](const Reported& r) {
      return r.id == id && (extended.empty() || r.extended == extended);
    }));
  }
  archive::TUnACE ace;
  std::vector<Reported> reported;
};

// The library's log shows paths with the platform separator, so expected paths written with '/'
// are converted before comparing.
std::string Sep(std::string path) {
  std::replace(path.begin(), path.end(), '/', os::kPathSeparator);
  return path;
}

bool HasEvent(const ace_test::Log& log, const std::string& event) {
  return std::find(log.events.begin(), log.events.end(), event) != log.events.end();
}

// An archive built from `items`, written into its own folder of `dir`.
std::string WriteAce(const ScratchDir& dir, const std::vector<AceItem>& items) {
  // The archive lives in 'in/', apart from the 'out/' folders the tests extract to; a next volume
  // 'in/test.c00' is written beside it.
  const std::string path = dir / "in/test.ace";
  WriteFile(path, BuildAce(items));
  return path;
}

TEST(AceExtract, StoredSampleExtractsByteExactThroughTheLibrary) {
  const std::string arc = SharedFixture("ace/Ace.store.ace");
  // The sample comes from the shared fixtures; without them the test is skipped, not failed.
  if (arc.empty()) GTEST_SKIP() << "../shared/fixtures is absent: the ACE sample cannot be read";
  AceBinding lib;
  ScratchDir out;
  AceRun run(arc, out.Path());
  int passed = 0;
  run.ace.OnEnd = [&](archive::TArcCommon&, const std::string&, bool pass) { passed += pass ? 1 : 0; };
  int progress_events = 0;
  run.ace.OnProgress = [&](archive::TArcCommon&, std::uint8_t, std::uint8_t) { ++progress_events; };

  // All three stored files extract without a report, and each one ends with OnEnd passing.
  EXPECT_EQ(run.ace.Extract(), 3);
  EXPECT_TRUE(run.reported.empty());
  EXPECT_EQ(ListFiles(out.Path()), (std::vector<std::string>{"Tect.txt.txt", "exe/test.exe", "jpg/test.jpg"}));
  EXPECT_EQ(ReadFile(out / "exe/test.exe"), ReadFile(SharedFixture("originals/test.exe")));
  EXPECT_EQ(ReadFile(out / "jpg/test.jpg"), ReadFile(SharedFixture("originals/test.jpg")));
  EXPECT_EQ(ReadFile(out / "Tect.txt.txt").size(), 15498u);
  EXPECT_EQ(passed, 3);
  EXPECT_EQ(run.ace.CompletedCount(), 3);
  EXPECT_GT(progress_events, 0);

  const ace_test::Log& log = lib.log();
  // The initialisation record: the object, the three limits, the temporary
  // folder and the four callbacks.
  EXPECT_EQ(log.init_calls, 1);
  EXPECT_TRUE(log.obj_set);
  EXPECT_EQ(log.max_archive_test_bytes, 0x1FFFFu);
  EXPECT_EQ(log.max_file_buf_size, 0x2FFFFu);
  EXPECT_EQ(log.comment_buf_size, 8191u);
  EXPECT_TRUE(log.comment_buf_set);
  EXPECT_EQ(log.temp_dir, os::TempFolder());
  EXPECT_TRUE(log.info_callback && log.error_callback && log.request_callback && log.state_callback);
  // One extraction with every file, into ExtractDir, with the stored folders.
  EXPECT_EQ(log.extract_calls, 1);
  EXPECT_EQ(log.test_calls, 0);
  EXPECT_EQ(log.archive_name, run.ace.ArchiveFile());
  EXPECT_EQ(log.file_list, "");
  EXPECT_EQ(log.destination_dir, out.Path());
  EXPECT_EQ(log.exclude_path, 0);
  EXPECT_EQ(log.decrypt_password, "");
  EXPECT_EQ(log.result, archive::kAceResultOk);
  // The library's events: the two folders are started first; then each file is started, written to
  // its full path under ExtractDir and CRC-checked, in this order.
  const std::vector<std::string> expected = {
      "start exe",
      "start jpg",
      "start exe\\test.exe",
      "write " + out / "exe/test.exe",
      "crc exe\\test.exe 1: ok",
      "start jpg\\test.jpg",
      "write " + out / "jpg/test.jpg",
      "crc jpg\\test.jpg 1: ok",
      "start Tect.txt.txt",
      "write " + out / "Tect.txt.txt",
      "crc Tect.txt.txt 1: ok",
  };
  EXPECT_EQ(log.events, expected);
  EXPECT_GT(log.progress_calls, 0);
}

TEST(AceExtract, WithoutStoredDirsTheLibraryExcludesPaths) {
  const std::string arc = SharedFixture("ace/Ace.store.ace");
  if (arc.empty()) GTEST_SKIP() << "../shared/fixtures is absent: the ACE sample cannot be read";
  AceBinding lib;
  ScratchDir out;
  AceRun run(arc, out.Path());
  // With UseStoredDirs off, the library is told to exclude paths (exclude_path 1), so the files
  // land flat in ExtractDir.
  run.ace.UseStoredDirs = false;
  EXPECT_EQ(run.ace.Extract(), 3);
  EXPECT_EQ(lib.log().exclude_path, 1);
  EXPECT_EQ(ListFiles(out.Path()), (std::vector<std::string>{"Tect.txt.txt", "test.exe", "test.jpg"}));
  EXPECT_EQ(ReadFile(out / "test.exe"), ReadFile(SharedFixture("originals/test.exe")));
}

TEST(AceExtract, MethodsTheLibraryCannotReadAreReportedPerEntry) {
  const std::string arc = SharedFixture("ace/Ace.method1.ace");
  if (arc.empty()) GTEST_SKIP() << "../shared/fixtures is absent: the ACE sample cannot be read";
  AceBinding lib;
  ScratchDir out;
  AceRun run(arc, out.Path());
  // The library can read none of this sample's three entries: each is reported once as
  // msgUnsupportedMethod, and nothing is written.
  EXPECT_EQ(run.ace.Extract(), 0);
  EXPECT_EQ(run.Count(archive::msgUnsupportedMethod), 3);
  EXPECT_TRUE(ListFiles(out.Path()).empty());
}

// The edge case of the format: the library writes every entry; those outside
// FileSpec must leave no file behind and must not touch a file already there.
TEST(AceExtract, EntriesOutsideFileSpecLeaveNoFilesAndExistingOnesUntouched) {
  AceBinding lib;
  ScratchDir dir;
  const std::string arc = WriteAce(dir, {{"a.txt", "new a"}, {"b.txt", "new b"}, {"sub\\deep\\c.txt", "new c"}});
  const std::string out = dir / "out/";
  // A b.txt already in place, which the library will ask to overwrite.
  WriteFile(out + "b.txt", "old b");
  AceRun run(arc, out);
  run.ace.FileSpec = {"a.txt"};

  EXPECT_EQ(run.ace.Extract(), 1);
  EXPECT_EQ(ListFiles(out), (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_EQ(ReadFile(out + "a.txt"), "new a");
  EXPECT_EQ(ReadFile(out + "b.txt"), "old b");
  // The library wrote sub/deep/c.txt, but the file and the folders made for it are gone again.
  EXPECT_FALSE(Exists(out + "sub"));
  // The adapter answers the library's overwrite question for the unwanted b.txt with no.
  EXPECT_TRUE(HasEvent(lib.log(), "overwrite b.txt: no"));
  // The library did write the new unwanted file; it was taken away again.
  EXPECT_TRUE(HasEvent(lib.log(), "write " + Sep(out + "sub/deep/c.txt")));
  EXPECT_TRUE(run.reported.empty());
}

TEST(AceExtract, OverwriteRulesForAnExistingTarget) {
  struct Case {
    const char* what;
    bool confirm;
    archive::TOverwriteMode mode;
    bool rename;           // OnFileExists gives another name
    bool bad_crc;
    int count;
    const char* target;    // a.txt afterwards
    const char* renamed;   // a.new afterwards ("" = absent)
    int error;             // a message expected once (0 = none at all)
    const char* extended;
  };
  // With ConfirmOverwrites and no OnFileExists, the old file stays and msgEventNotAssigned names
  // 'OnFileExists'. A rename sends the new data to a.new. A failed CRC still counts the entry, but
  // the old a.txt stays and msgCrcFailed is reported once.
  const Case cases[] = {
      {"replaced", false, archive::omOverwrite, false, false, 1, "new", "", 0, ""},
      {"kept with omSkip", false, archive::omSkip, false, false, 0, "old", "", 0, ""},
      {"no OnFileExists", true, archive::omOverwrite, false, false, 0, "old", "", archive::msgEventNotAssigned,
       "OnFileExists"},
      {"renamed by OnFileExists", true, archive::omOverwrite, true, false, 1, "old", "new", 0, ""},
      {"failed CRC keeps the old file", false, archive::omOverwrite, false, true, 1, "old", "",
       archive::msgCrcFailed, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AceBinding lib;
    ScratchDir dir;
    AceItem item{"a.txt", "new"};
    item.bad_crc = c.bad_crc;
    const std::string arc = WriteAce(dir, {item});
    const std::string out = dir / "out/";
    WriteFile(out + "a.txt", "old");
    AceRun run(arc, out);
    run.ace.ConfirmOverwrites = c.confirm;
    run.ace.OverwriteMode = c.mode;
    if (c.rename)
      run.ace.OnFileExists = [&](archive::TArcCommon&, const std::string& name, std::string& new_name,
                                 archive::TOverwriteMode&) {
        // 'a.txt' drops its last three letters to 'a.' and becomes 'a.new'.
        new_name = name.substr(0, name.size() - 3) + "new";
      };

    EXPECT_EQ(run.ace.Extract(), c.count);
    EXPECT_EQ(ReadFile(out + "a.txt"), c.target);
    if (*c.renamed)
      EXPECT_EQ(ReadFile(out + "a.new"), c.renamed);
    else
      EXPECT_FALSE(Exists(out + "a.new"));
    if (c.error)
      EXPECT_EQ(run.Count(c.error, c.extended), 1);
    else
      EXPECT_TRUE(run.reported.empty());
    // Only the one file and nothing moved aside is left over.
    EXPECT_EQ(ListFiles(out).size(), *c.renamed ? 2u : 1u);
  }
}

TEST(AceExtract, PasswordRequests) {
  struct Case {
    const char* what;
    bool handler;
    std::vector<std::string> answers;  // "" with try_again, "!" clears try_again
    const char* event;
    int error;
    const char* extended;
  };
  // With no handler, the library is told to cancel and msgEventNotAssigned names 'OnGetPassword'.
  // A given password reaches the library, yet the entry still ends in msgUnsupportedMethod. A
  // cleared try_again cancels without a report. Three empty answers end in msgPasswordFailed.
  const Case cases[] = {
      {"no OnGetPassword", false, {}, "password s.txt: cancel", archive::msgEventNotAssigned, "OnGetPassword"},
      {"answered", true, {"secret"}, "password s.txt: secret", archive::msgUnsupportedMethod, ""},
      {"try again cleared", true, {"!"}, "password s.txt: cancel", 0, ""},
      {"empty every time", true, {"", "", ""}, "password s.txt: cancel", archive::msgPasswordFailed, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AceBinding lib;
    ScratchDir dir;
    AceItem item{"s.txt", "secret data"};
    // 0x4000 marks the entry as enciphered, so the library asks for a password.
    item.flags = 0x4000;
    const std::string arc = WriteAce(dir, {item});
    const std::string out = dir / "out/";
    AceRun run(arc, out);
    std::size_t asked = 0;
    if (c.handler)
      run.ace.OnGetPassword = [&](archive::TArcCommon&, const std::string&, std::string& password,
                                  bool& try_again) {
        // Past the scripted answers the handler gives ''; the check that asked equals the number
        // of answers limits how often the adapter may ask.
        const std::string answer = asked < c.answers.size() ? c.answers[asked] : "";
        ++asked;
        if (answer == "!")
          try_again = false;
        else
          password = answer;
      };

    EXPECT_EQ(run.ace.Extract(), 0);
    EXPECT_TRUE(HasEvent(lib.log(), c.event));
    EXPECT_EQ(asked, c.answers.size());
    if (c.error)
      EXPECT_EQ(run.Count(c.error, c.extended), 1);
    else
      EXPECT_TRUE(run.reported.empty());
    // No row leaves the enciphered file behind.
    EXPECT_FALSE(Exists(out + "s.txt"));
  }
}

// Entries outside FileSpec cannot be refused to the library, but they are
// not worth a password prompt, nor a message, nor the end of the run.
TEST(AceExtract, UnwantedEntriesAskNothingAndStopNothing) {
  AceBinding lib;
  ScratchDir dir;
  AceItem enciphered{"secret.txt", "xxx"};
  enciphered.flags = 0x4000;
  AceItem packed{"packed.txt", "yyy"};
  packed.method = 1;
  const std::string arc = WriteAce(dir, {enciphered, packed, {"a.txt", "aaa"}});
  const std::string out = dir / "out/";
  AceRun run(arc, out);
  run.ace.FileSpec = {"a.txt"};
  EXPECT_EQ(run.ace.Extract(), 1);
  EXPECT_EQ(ReadFile(out + "a.txt"), "aaa");
  // The unwanted enciphered entry gets 'no' to its password question, and the library's error
  // event on the packed entry is answered 'ok'; neither reaches OnError nor ends the run.
  EXPECT_TRUE(HasEvent(lib.log(), "password secret.txt: no"));
  EXPECT_TRUE(HasEvent(lib.log(), "error 24a packed.txt: ok"));
  EXPECT_TRUE(run.reported.empty());
  EXPECT_EQ(ListFiles(out), (std::vector<std::string>{"a.txt"}));
}

TEST(AceExtract, VolumeChange) {
  for (const bool handler : {false, true}) {
    SCOPED_TRACE(handler ? "OnNextVolume names the next part" : "no OnNextVolume");
    AceBinding lib;
    ScratchDir dir;
    AceItem first{"big.bin", "first part"};
    // 0x2000 marks big.bin as continued in a next volume, so finishing it needs a volume change.
    first.flags = 0x2000;
    const std::string arc = WriteAce(dir, {first, {"after.txt", "after"}});
    const std::string next = dir / "in/test.c00";
    WriteFile(next, "next volume");
    AceRun run(arc, dir / "out/");
    std::string proposed;
    // The handler records the proposed name and goes on only if that file exists.
    if (handler)
      run.ace.OnNextVolume = [&](archive::TArcCommon&, std::string& name, const std::string&, bool exists,
                                 bool& cancel) {
        proposed = name;
        cancel = !exists;
      };

    EXPECT_EQ(run.ace.Extract(), 0);
    if (handler) {
      EXPECT_EQ(proposed, next);
      EXPECT_TRUE(HasEvent(lib.log(), "volume big.bin: yes " + next));
      EXPECT_TRUE(run.reported.empty());
    } else {
      EXPECT_TRUE(HasEvent(lib.log(), "volume big.bin: cancel"));
      EXPECT_EQ(run.Count(archive::msgEventNotAssigned, "OnNextVolume"), 1);
    }
    // Either way, after.txt, stored after big.bin in the first volume, is never started.
    EXPECT_FALSE(HasEvent(lib.log(), "start after.txt"));
  }
}

TEST(AceExtract, EntriesStartingInTheNextVolumeAreSelectedByItsOwnHeaders) {
  AceBinding lib;
  ScratchDir dir;
  AceItem first{"big.bin", "first part"};
  first.flags = 0x2000;
  const std::string arc = WriteAce(dir, {first});
  AceItem rest{"big.bin", " and the rest"};
  // 0x1000 marks the continuation of big.bin at the start of the next volume.
  rest.flags = 0x1000;
  const std::string next = dir / "in/test.c00";
  // The next volume also holds two entries that start there: one wanted by '*.txt' and one that no
  // mask wants.
  WriteFile(next, BuildAce({rest, {"later.txt", "later"}, {"other.dat", "other"}}));
  const std::string out = dir / "out/";
  AceRun run(arc, out);
  run.ace.FileSpec = {"*.txt", "*.bin"};
  run.ace.OnNextVolume = [](archive::TArcCommon&, std::string&, const std::string&, bool exists, bool& cancel) {
    cancel = !exists;
  };
  // Names of the entries whose OnEnd reports a pass.
  std::vector<std::string> passed;
  run.ace.OnEnd = [&](archive::TArcCommon&, const std::string& name, bool pass) {
    if (pass) passed.push_back(name);
  };
  run.ace.Extract();
  ASSERT_TRUE(HasEvent(lib.log(), "next volume " + next));
  EXPECT_TRUE(HasEvent(lib.log(), "write " + out + "later.txt"));
  // Wanted by FileSpec in the volume it starts in: kept and passed.
  EXPECT_EQ(ReadFile(out + "later.txt"), "later");
  EXPECT_NE(std::find(passed.begin(), passed.end(), "later.txt"), passed.end());
  // Not wanted: what the library wrote is taken away again.
  EXPECT_TRUE(HasEvent(lib.log(), "write " + out + "other.dat"));
  EXPECT_FALSE(Exists(out + "other.dat"));
}

TEST(AceExtract, CancelIsTheAnswerOnceTheFlagIsSet) {
  for (const bool in_progress : {false, true}) {
    SCOPED_TRACE(in_progress ? "cancelled while writing" : "cancelled in OnBegin");
    AceBinding lib;
    ScratchDir dir;
    const std::string arc = WriteAce(dir, {{"a.txt", "aaa"}, {"b.txt", "bbb"}});
    const std::string out = dir / "out/";
    AceRun run(arc, out);
    // Cancelling is tried at two points: while the first file is being written, and in OnBegin
    // before it.
    if (in_progress)
      run.ace.OnProgress = [](archive::TArcCommon& s, std::uint8_t, std::uint8_t) { s.SetCancelled(true); };
    else
      run.ace.OnBegin = [](archive::TArcCommon& s, const std::string&, int, bool&) { s.SetCancelled(true); };

    EXPECT_EQ(run.ace.Extract(), 0);
    const ace_test::Log& log = lib.log();
    ASSERT_FALSE(log.events.empty());
    // Once cancelled, the library's last event is 'stop' and its result is user break; b.txt is
    // never started, and msgUserCanceled is reported at least once.
    EXPECT_EQ(log.events.back(), "stop");
    EXPECT_FALSE(HasEvent(log, "start b.txt"));
    EXPECT_EQ(log.result, archive::kAceResultUserBreak);
    EXPECT_GE(run.Count(archive::msgUserCanceled), 1);
    EXPECT_FALSE(Exists(out + "b.txt"));
    if (!in_progress) {
      // Cancelled in OnBegin, a.txt is not kept either; when cancelled while writing, a.txt is not
      // checked.
      EXPECT_FALSE(Exists(out + "a.txt"));
    }
  }
}

// The library joins stored names to its folder as they are; a name that
// climbs out of ExtractDir is never kept, and a file it would replace there
// stays as it was.
TEST(AceExtract, NamesLeavingExtractDirAreNotKept) {
  AceBinding lib;
  ScratchDir dir;
  const std::string arc =
      WriteAce(dir, {{"..\\escape.txt", "evil"}, {"..\\kept.txt", "evil"}, {"\\abs.txt", "evil"}, {"ok.txt", "fine"}});
  const std::string out = dir / "out/";
  os::MakeDirs(out);
  // kept.txt sits in the parent of out/, where '..\kept.txt' would land.
  WriteFile(dir / "kept.txt", "mine");
  AceRun run(arc, out);

  // Of the four names, two climb out with '..\' and one starts at the root; only ok.txt is
  // counted.
  EXPECT_EQ(run.ace.Extract(), 1);
  EXPECT_EQ(ReadFile(out + "ok.txt"), "fine");
  EXPECT_FALSE(Exists(dir / "escape.txt"));
  EXPECT_EQ(ReadFile(dir / "kept.txt"), "mine");
  // The library asks to overwrite the outside kept.txt and is told no.
  EXPECT_TRUE(HasEvent(lib.log(), "overwrite ..\\kept.txt: no"));
  EXPECT_EQ(ListFiles(out), (std::vector<std::string>{"ok.txt"}));
  // Each of the three outside names is reported once as msgInvalidFileName.
  EXPECT_EQ(run.Count(archive::msgInvalidFileName), 3);
}

TEST(AceExtract, MissingLibraryReportsAndExtractsNothing) {
  // Releasing first makes the loader below, which finds no module, the one that is bound.
  archive::ReleaseExternalLibraries();
  archive::ModuleLoader nothing;
  nothing.load = [](const std::string&, bool) -> void* { return nullptr; };
  nothing.entry_point = [](void*, const char*) -> void* { return nullptr; };
  nothing.release = [](void*) {};
  archive::LoadExternalLibraries({}, nothing);
  ScratchDir dir;
  const std::string arc = WriteAce(dir, {{"a.txt", "aaa"}});
  AceRun run(arc, dir / "out/");
  // Without a library, one msgAceNotFound report is made and no file is written.
  EXPECT_EQ(run.ace.Extract(), 0);
  ASSERT_EQ(run.reported.size(), 1u);
  EXPECT_EQ(run.reported[0].id, archive::msgAceNotFound);
  EXPECT_EQ(std::string(archive::MessageText(archive::msgAceNotFound)), "Ace.dll or Unace?.dll not found");
  EXPECT_FALSE(Exists(dir / "out/a.txt"));
  // Released again, so the tests that follow start with nothing bound.
  archive::ReleaseExternalLibraries();
}

}  // namespace
