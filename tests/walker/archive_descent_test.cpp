// Searching inside archives: nesting through every reader, the captions and
// folders of member rows, the masks and limits, damaged archives, Stop, and
// the temporary folders left behind (none).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "archive/arc_common.h"
#include "engine/messages.h"
#include "os/dir_listing.h"
#include "os/fs_write.h"
#include "os/path.h"
#include "os/temp_folder.h"
#include "tests/archive/archive_test_util.h"
#include "tests/support/host_path.h"
#include "tests/walker/walker_support.h"

namespace {

using walker_test::ErrorRecords;
using Names = std::vector<std::string>;

const std::string kSep(1, os::kPathSeparator);

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(LORVEX_TEST_DATA) + "/descent/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  EXPECT_TRUE(in.good() || in.eof()) << name;
  return bytes.str();
}

// Member path with the platform's separators ("a/b" -> "\a\b" on Windows).
std::string P(std::string path) {
  for (char& c : path)
    if (c == '/') c = os::kPathSeparator;
  return path;
}

// Entries of the temporary folder whose names start with `prefix`.
Names TempEntriesStartingWith(const std::string& prefix) {
  Names found;
  os::DirListing listing;
  os::DirEntry e;
  if (listing.Open(os::TempFolder(), e) != os::ListingStart::Ok) return found;
  do {
    if (e.Name.rfind(prefix, 0) == 0) found.push_back(e.Name);
  } while (listing.Next(e));
  return found;
}

class Descent : public ::testing::Test, protected walker_test::TreeSearch {
 protected:
  // Archive names unique to this test, so the checks of the temporary folder
  // see only this test's folders.
  std::string tag = "d" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 100000000);

  void SetUp() override {
    engine.Request.Query = "needle";
    engine.Request.Subfolders = true;
    engine.Request.Archives = true;
  }
  // Copies fixture `name` into the tree as `as` (relative, '/').
  std::string Put(const std::string& name, const std::string& as) { return tree.Write(as, Fixture(name)); }
  Names Run() {
    EXPECT_TRUE(engine.bFindClick());
    return host.Captions();
  }
  void ExpectNothingLeft() {
    // A stopped run deletes its folders behind its end.
    engine.FinishDeletions();
    EXPECT_EQ(TempEntriesStartingWith(tag), Names{});
    EXPECT_EQ(engine.Depth, 0);
    for (int d = 0; d <= engine::SearchEngine::kMaxDepth; ++d) {
      EXPECT_EQ(engine.TempDirs[d], "") << d;
      EXPECT_EQ(engine.ArchivePaths[d], "") << d;
    }
  }
};

// chain.zip > a/mid.arj > b/in.lzh > c/deep.tar > d/leaf.txt.gz and note.txt.Z:
// six levels, every reader of the engine on the way.
TEST_F(Descent, NestsThroughEveryReaderWithCaptionsOfTheChain) {
  const std::string cwd = os::CurrentDirectory();
  const std::string arc = tag + "chain.zip";
  Put("chain.zip", "box/" + arc);
  const std::string chain = P("/a/mid.arj//b/in.lzh//c/deep.tar//");
  Names expected{
                       arc + " <" + P("/a/mid.arj//arj.txt") + ">",
                       arc + " <" + P("/a/mid.arj//b/in.lzh//lha.txt") + ">",
                       arc + " <" + chain + P("d/leaf.txt.gz//leaf.txt") + ">",
                       arc + " <" + chain + P("note.txt.Z//note.txt") + ">",
                       arc + " <" + chain + "tar.txt>",
                       arc + " <" + P("/top.txt") + ">",
                   };
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Run(), expected);
  for (const auto& row : host.rows) {
    EXPECT_EQ(row.FolderText, tree.Path("box") + kSep) << row.Caption;
    EXPECT_EQ(row.IconPath, tree.Path("box/" + arc)) << row.Caption;
    // The row's file lies in the unpacked folder of its level.
    EXPECT_EQ(row.FullPath.rfind(os::TempFolder() + arc, 0), 0u) << row.FullPath;
  }
  // chain.zip 2, mid.arj 2, in.lzh 2, deep.tar 3, leaf.txt.gz 1, note.txt.Z 1.
  EXPECT_EQ(engine.FilesExtracted, 11);
  EXPECT_EQ(host.panels[engine::kPanelExtracted], "11");
  EXPECT_TRUE(engine.ErrorList.empty());
  EXPECT_EQ(os::CurrentDirectory(), cwd);
  ExpectNothingLeft();
}

// A folder the deletion refuses (outside the temporary folder) stays, with
// its record in the ErrorList.
TEST_F(Descent, RefusedDeletionIsListed) {
  const std::string kept = tree.Write("kept/file.txt", "x");
  const std::string outside = os::FolderOf(os::TempFolder().substr(0, os::TempFolder().size() - 1));
  ASSERT_FALSE(outside.empty());
  engine.RemoveTempFolder(outside + "..");
  engine.RemoveTempFolder(os::TempFolder());
  const auto errors = ErrorRecords(engine);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], std::make_pair(engine::msg::TempFolderDelete(), outside + ".."));
  EXPECT_EQ(errors[1], std::make_pair(engine::msg::TempFolderDelete(), os::TempFolder()));
  EXPECT_TRUE(os::PathExists(kept));
}

// JAR is the ZIP reader's other kind: unpacked too.
TEST_F(Descent, JarIsUnpacked) {
  const std::string jar = tag + "app.jar";
  tree.Write(jar, Fixture("../zip/app.jar"));
  engine.Request.Query = "Manifest";
  EXPECT_EQ(Run(), Names{jar + " <" + P("/META-INF/MANIFEST.MF") + ">"});
  EXPECT_EQ(engine.FilesExtracted, 4);
  ExpectNothingLeft();
}

TEST_F(Descent, MaximumNestingScansTheInnerArchiveAsAFile) {
  const std::string arc = tag + "outer.zip";
  Put("outer.zip", arc);
  engine.Request.MaxNesting = 1;
  // The stored inner ZIP shows its text to a plain scan.
  EXPECT_EQ(Run(), (Names{arc + " <" + P("/sub/stored.zip") + ">", arc + " <" + P("/top.txt") + ">"}));
  engine.Request.MaxNesting = 2;
  EXPECT_EQ(Run(), (Names{arc + " <" + P("/sub/stored.zip//n.txt") + ">", arc + " <" + P("/top.txt") + ">"}));
  ExpectNothingLeft();
}

// Which files are unpacked: the archive masks, the not-unpack masks, the size
// limit and the switch itself. A stored ZIP not unpacked is still found by
// its plain text, under its own name.
TEST_F(Descent, MasksAndLimitsDecideWhatIsUnpacked) {
  struct Case {
    const char* what;
    bool archives;
    bool by_mask;
    const char* arc_masks;
    const char* not_unpack;
    const char* size_limit_kb;  // "" no limit
    bool unpacked;
  };
  const Case cases[] = {
      {"all files probed", true, false, "", "", "", true},
      {"archive mask misses", true, true, "*.zip", "", "", false},
      {"archive mask hits", true, true, "*.zip;*.bin", "", "", true},
      {"not-unpack mask hits", true, false, "", "*.txt;*.BIN", "", false},
      {"not-unpack mask misses", true, false, "", "*.zip", "", true},
      {"over the size limit", true, false, "", "", "2", false},
      {"under the size limit", true, false, "", "", "3", true},
      {"archives off", false, false, "", "", "", false},
  };
  const std::string name = tag + "data.bin";  // a ZIP of 2.2 KiB
  Put("padded.zip", name);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine.Request.Archives = c.archives;
    engine.Request.ArchivesByMask = c.by_mask;
    engine.Request.ArchiveMasks = c.arc_masks;
    engine.Request.NotUnpackMasks = c.not_unpack;
    engine.Request.ArchiveSizeLimitOn = *c.size_limit_kb != 0;
    engine.Request.ArchiveSizeLimitText = c.size_limit_kb;
    engine.Request.FileMasks = "*.txt";  // archives are probed whatever the file masks say
    const Names got = Run();
    if (c.unpacked) {
      EXPECT_EQ(got, Names{name + " <" + P("/n.txt") + ">"});
      EXPECT_EQ(engine.FilesExtracted, 2);
    } else {
      EXPECT_EQ(got, Names{});  // scanned as a file only if the file masks let it through
      EXPECT_EQ(engine.FilesExtracted, 0);
      engine.Request.FileMasks = "*";
      EXPECT_EQ(Run(), Names{name});
    }
  }
  ExpectNothingLeft();
}

TEST_F(Descent, ExistingNameInTheTemporaryFolderGetsADollar) {
  const std::string arc = tag + "stored.zip";
  Put("stored.zip", arc);
  const std::string taken = os::TempFolder() + arc;
  const std::string taken2 = taken + "$";
  ASSERT_TRUE(os::MakeDirs(taken));
  ASSERT_TRUE(os::WriteWholeFile(taken2, ""));
  Run();
  ASSERT_EQ(host.rows.size(), 1u);
  EXPECT_EQ(host.rows[0].FullPath, taken + "$$" + P("/n.txt"));
  EXPECT_TRUE(os::IsDirectory(taken));  // not ours: left alone
  EXPECT_TRUE(os::PathExists(taken2));
  EXPECT_FALSE(os::PathExists(taken + "$$"));
  os::DeleteFileAt(taken2);
  std::filesystem::remove(host_path::FromNarrow(taken));
  ExpectNothingLeft();
}

// A damaged archive unpacks nothing: the search goes on and the file is
// scanned as a file (its tail holds the word).
TEST_F(Descent, DamagedArchiveIsScannedAsAFile) {
  const std::string bad = tag + "broken.zip", good = tag + "stored.zip";
  Put("broken.zip", bad);
  Put("stored.zip", good);
  EXPECT_EQ(Run(), (Names{bad, good + " <" + P("/n.txt") + ">"}));
  EXPECT_EQ(engine.FilesExamined, 2);  // broken.zip itself and n.txt
  ExpectNothingLeft();
}

TEST_F(Descent, UueAndOtherNonArchivesAreNeverUnpacked) {
  tree.Write(tag + "data.uue", Fixture("../listing/data.uue") + "\nneedle\n");
  EXPECT_EQ(Run(), Names{tag + "data.uue"});
  EXPECT_EQ(engine.FilesExtracted, 0);
}

TEST_F(Descent, StopInsideANestedArchiveStillDeletesEveryLevel) {
  Put("chain.zip", tag + "chain.zip");
  host.on_pump = [&] {
    if (engine.Depth >= 3) engine.Button6Click();
  };
  Run();
  EXPECT_TRUE(engine.StopRequested);
  EXPECT_EQ(host.panels[engine::kPanelStatus].rfind(engine::msg::SearchStopped(), 0), 0u);
  ExpectNothingLeft();
}

TEST_F(Descent, StopWhileUnpackingCancelsTheRunAndDeletesItsFolder) {
  Put("zeros.gz", tag + "zeros.gz");
  host.on_pump = [&] {
    if (engine.StatusText.find(tag + "zeros.gz") != std::string::npos && engine.Depth == 0 &&
        engine.StatusText.find(os::TempFolder()) == 0)
      engine.Button6Click();  // the run is unpacking into its folder
  };
  Run();
  EXPECT_TRUE(engine.StopRequested);
  ExpectNothingLeft();
}

// An archive that writes more than the cap is abandoned: its folder goes, an
// error record names it, and the file is scanned as a file.
TEST_F(Descent, UnpackCapAbandonsTheArchive) {
  struct Case {
    const char* fixture;
    std::int64_t cap_mb;
    bool abandoned;
  };
  const Case cases[] = {
      {"zeros.gz", 1, true},     // one 2 MiB member
      {"zeros.zip", 1, true},    // three 600 KiB members: over at the second
      {"overlap.zip", 5, true},  // 20 names for one 1 MiB member
      {"overlap.zip", 21, false},
      {"zeros.gz", 3, false},
      {"zeros.zip", 0, false},   // no cap
      {"chain.zip", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fixture) + " cap " + std::to_string(c.cap_mb));
    walker_test::ScratchTree own;
    engine.Request.Folders = {own.Root()};
    const std::string path = own.Write(tag + c.fixture, Fixture(c.fixture));
    engine.Request.UnpackCapMb = c.cap_mb;
    Run();
    const auto errors = ErrorRecords(engine);
    if (c.abandoned) {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_EQ(errors[0].first, engine::msg::UnpackCapExceeded());
      EXPECT_EQ(errors[0].second, path);
      EXPECT_EQ(engine.FilesExamined, 1);  // the archive, as a file
    } else {
      EXPECT_TRUE(errors.empty());
      EXPECT_GT(engine.FilesExtracted, 0);
    }
    ExpectNothingLeft();
  }
}

// The cap counts what a descent writes across its levels: a nested archive
// that goes over is abandoned (scanned as a file of the unpacked folder),
// while the rest of the outer archive is still searched.
TEST_F(Descent, UnpackCapCoversNestedArchives) {
  const std::string arc = tag + "bombin.zip";
  Put("bombin.zip", arc);
  engine.Request.UnpackCapMb = 1;
  EXPECT_EQ(Run(), Names{arc + " <" + P("/top.txt") + ">"});
  const auto errors = ErrorRecords(engine);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].first, engine::msg::UnpackCapExceeded());
  EXPECT_EQ(errors[0].second, os::TempFolder() + arc + P("/zeros.gz"));
  EXPECT_EQ(engine.FilesExtracted, 2);
  ExpectNothingLeft();
}

}  // namespace

namespace {

// "needle" in a file, deflated, so that no archive holding it shows the word
// in its own bytes.
archive_test::ZipItem Deflated(const std::string& name, const std::string& data) {
  archive_test::ZipItem item{name, data};
  item.method = 8;
  return item;
}

}  // namespace

// A chain of archives, each holding "hitN.txt" and the next archive, under
// names as long as a name may be (natively) or as the Windows paths allow.
// Every hit is found or the level holding it is named in the ErrorList, and
// no level is made that could not be deleted again.
TEST_F(Descent, LongUnpackPathsFindEveryHitOrNameTheLevel) {
  const bool long_paths = os::kLongestFolderPath > 1000;
  const int levels = long_paths ? 25 : 12;
  const std::size_t name_length = long_paths ? 254 : 30;
  std::vector<std::string> names(static_cast<std::size_t>(levels) + 1);
  for (int k = 2; k <= levels; ++k) {
    std::string stem = "l" + std::to_string(k) + "_";
    names[static_cast<std::size_t>(k)] = stem + std::string(name_length - stem.size() - 4, 'x') + ".zip";
  }
  std::string inner;
  for (int k = levels; k >= 1; --k) {
    std::vector<archive_test::ZipItem> items{Deflated("hit" + std::to_string(k) + ".txt", "a needle\n")};
    if (k < levels) items.push_back(Deflated(names[static_cast<std::size_t>(k) + 1], inner));
    inner = archive_test::BuildZip(items);
  }
  const std::string outer = tag + "deep.zip";
  tree.Write(outer, inner);
  engine.Request.MaxNesting = 40;
  Run();
  // The hits found are those of the first levels, in an unbroken run.
  std::vector<bool> found(static_cast<std::size_t>(levels) + 1, false);
  for (const std::string& caption : host.Captions()) {
    const std::size_t at = caption.rfind("hit");
    ASSERT_NE(at, std::string::npos) << caption;
    found[static_cast<std::size_t>(std::stoi(caption.substr(at + 3)))] = true;
  }
  int first_missing = levels + 1;
  for (int k = levels; k >= 1; --k)
    if (!found[static_cast<std::size_t>(k)]) first_missing = k;
  for (int k = first_missing; k <= levels; ++k) EXPECT_FALSE(found[static_cast<std::size_t>(k)]) << k;
  // This chain goes past what the platform reaches: the level where it does
  // is named, and nothing else is reported.
  ASSERT_LE(first_missing, levels);
  ASSERT_GE(first_missing, 2);
  const auto errors = ErrorRecords(engine);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].first, engine::msg::TempFolderUnpack());
  const std::string& refused = names[static_cast<std::size_t>(first_missing)];
  EXPECT_EQ(errors[0].second.rfind(tree.Path(outer) + " <", 0), 0u) << errors[0].second;
  EXPECT_EQ(errors[0].second.substr(errors[0].second.size() - refused.size() - 1), refused + ">");
  ExpectNothingLeft();
}

// A nested archive whose name is as long as a name may be: its folder gets a
// shorter name, and the hit inside it is found.
TEST_F(Descent, ArchiveWithTheLongestNameIsSearched) {
  const std::size_t longest = os::kLongestFolderPath > 1000 ? 255 : 120;
  const std::string name = std::string(longest - 4, 'n') + ".zip";
  const std::string inner = archive_test::BuildZip({Deflated("n.txt", "a needle\n")});
  const std::string outer = tag + "long.zip";
  tree.Write(outer, archive_test::BuildZip({Deflated(name, inner)}));
  EXPECT_EQ(Run(), Names{outer + " <" + P("/") + name + P("//n.txt") + ">"});
  EXPECT_TRUE(engine.ErrorList.empty());
  ExpectNothingLeft();
}

#ifndef _WIN32
// The level's folder in the shared temporary folder is made before anything
// is written: a link planted at its name in the meantime (here as the first
// entry begins) takes nothing anywhere.
TEST_F(Descent, ALinkPlantedAtTheLevelsFolderIsNeverWrittenThrough) {
  // Only a level unpacked into a folder has a folder to plant at.
  engine.MembersInMemory = false;
  walker_test::ScratchTree elsewhere;
  const std::string arc = tag + "stored.zip";
  Put("stored.zip", arc);
  int planted = 0;
  archive::SetMessagePump([&] {
    const std::string target = engine.StatusText;
    if (engine.Depth == 0 && target.rfind(os::TempFolder() + arc, 0) == 0 && !os::PathExists(target) &&
        ::symlink(elsewhere.Root().c_str(), target.c_str()) == 0)
      ++planted;
  });
  const Names captions = Run();
  archive::SetMessagePump(nullptr);
  EXPECT_EQ(planted, 0);
  EXPECT_EQ(captions, Names{arc + " <" + P("/n.txt") + ">"});
  EXPECT_FALSE(os::PathExists(elsewhere.Path("n.txt")));
  for (const char* suffix : {"", "$", "$$"}) {
    const std::string left = os::TempFolder() + arc + std::string(suffix);
    if (os::IsLink(left)) ::unlink(left.c_str());
  }
  ExpectNothingLeft();
}
#endif
