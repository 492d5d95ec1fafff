// A run from the start command to its end message: panels, enabling, Stop,
// Pause, the error records of missing folders.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/messages.h"
#include "engine/search_run.h"
#include "tests/support/cp1251.h"
#include "tests/walker/walker_support.h"

namespace {

using walker_test::ErrorRecords;

// Five root files f0 to f4 each hold "needle" once, so a full run gives five rows and five seen
// files.
class Run : public ::testing::Test, protected walker_test::TreeSearch {
 protected:
  void SetUp() override {
    engine.Request.Query = "needle";
    for (int i = 0; i < 5; ++i) tree.Write("f" + std::to_string(i) + ".txt", "a needle here");
  }
  // Counts a repeated host event in the log, since some commands are enabled more than once per
  // run.
  std::size_t Count(const std::string& event) const {
    return static_cast<std::size_t>(std::count(host.events.begin(), host.events.end(), event));
  }
};

// Blank queries and queries made only of '+', ',' and '-' are rejected: bFindClick returns false,
// no event reaches the host and the earlier rows stay.
TEST_F(Run, EmptyQueryChangesNothing) {
  ASSERT_TRUE(engine.bFindClick());
  const auto rows = host.rows;
  host.events.clear();
  engine.StopRequested = true;
  for (const char* query : {"", "+", ",", "-", "++,,--"}) {
    engine.Request.Query = query;
    EXPECT_FALSE(engine.bFindClick()) << query;
  }
  EXPECT_EQ(host.rows.size(), rows.size());
  EXPECT_TRUE(host.events.empty());
  EXPECT_FALSE(engine.StopRequested);  // cleared before the query is looked at
}

// Panel 0 carries the row count, the named panels carry the seen, examined and extracted counts,
// and the status panel carries the end message with the elapsed time.
TEST_F(Run, CompletedRunSetsPanelsBeepsAndReleasesTheCommands) {
  ASSERT_TRUE(engine.bFindClick());
  EXPECT_EQ(host.rows.size(), 5u);
  EXPECT_EQ(host.panels[0], "5");
  EXPECT_EQ(host.panels[1], "0");
  EXPECT_EQ(host.panels[3], "");
  EXPECT_EQ(host.panels[engine::kPanelSeen], "5");
  EXPECT_EQ(host.panels[engine::kPanelExamined], "5");
  EXPECT_EQ(host.panels[engine::kPanelExtracted], "0");
  const std::string& end = host.panels[engine::kPanelStatus];
  EXPECT_TRUE(end.starts_with(W("Поиск завершен. ("))) << end;
  EXPECT_TRUE(end.ends_with(")"));
  EXPECT_EQ(end, engine::EndMessage(false, 0)) << "a short run takes under a second";
  EXPECT_EQ(engine::EndMessage(false, 0), W("Поиск завершен. (") + walker_test::LongTime(0, 0, 0) + ")");
  // EndMessage takes the stopped flag and a duration in days: 3723 / 86400 of a day is 3723
  // seconds, which is 1 h 2 min 3 s.
  EXPECT_EQ(engine::EndMessage(true, 3723.0 / 86400),
            W("Поиск остановлен. (") + walker_test::LongTime(1, 2, 3) + ")");
  // A finished run beeps once; a stopped run does not beep at all.
  EXPECT_EQ(host.beeps, 1);
  EXPECT_FALSE(engine.SearchRunning);
  EXPECT_FALSE(engine.PauseRequested);
  EXPECT_EQ(host.shown_first, 1);
  // The query goes to the history before any other event reaches the host.
  EXPECT_EQ(host.events.front(), "history:needle");

  // enbl(false) at the start, enbl(true) at the end, in this order.
  auto pos = [&](const std::string& e) {
    // Gives the index of the first matching event, or the log length when the event is absent, so
    // a missing event sorts after every recorded one.
    return std::find(host.events.begin(), host.events.end(), e) - host.events.begin();
  };
  EXPECT_LT(pos("request-"), pos("request+"));
  EXPECT_LT(pos("stop+"), pos("stop-"));     // Stop is enabled for the run only
  EXPECT_LT(pos("stop-"), pos("stop-up"));  // and shown released at its end
  EXPECT_TRUE(host.Saw("pause+"));
  EXPECT_EQ(host.events.back(), "pause-");
  EXPECT_TRUE(host.Saw("cursor:find"));
  EXPECT_TRUE(host.Saw("cursor:default"));
}

// The masks limit the walk to one or two of the five files, so the number of results decides which
// navigation commands the host sees.
TEST_F(Run, NavigationAfterOneAndAfterTwoResults) {
  engine.Request.FileMasks = "f0.txt";
  ASSERT_TRUE(engine.bFindClick());
  EXPECT_TRUE(host.Saw("nav-"));
  EXPECT_TRUE(host.Saw("next-match+"));
  EXPECT_FALSE(host.Saw("next-file+"));

  host.events.clear();
  engine.Request.FileMasks = "f0.txt;f1.txt";
  ASSERT_TRUE(engine.bFindClick());
  EXPECT_EQ(Count("next-file+"), 1u);
  EXPECT_EQ(Count("next-match+"), 2u);
}

// A missing root adds one record (message and path) to the error list, and the walk goes on with
// the next root.
TEST_F(Run, MissingFolderIsListedAndTheRunGoesOn) {
  const std::string missing = tree.Path("no-such-folder");
  engine.Request.Folders = {missing, tree.Root()};
  ASSERT_TRUE(engine.bFindClick());
  EXPECT_EQ(host.rows.size(), 5u);
  const auto records = ErrorRecords(engine);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].first, W("Катагог не найден:"));
  EXPECT_EQ(records[0].second, missing);
  EXPECT_TRUE(host.panels[engine::kPanelStatus].starts_with(W("Поиск завершен. (")));

  // The next run starts with an empty list.
  engine.Request.Folders = {tree.Root()};
  ASSERT_TRUE(engine.bFindClick());
  EXPECT_TRUE(engine.ErrorList.empty());
}

// Rows follow the order the roots are listed in, so "two" comes before "one" even though its name
// sorts later.
TEST_F(Run, FoldersAreWalkedInListOrder) {
  tree.Write("one/a.txt", "needle");
  tree.Write("two/b.txt", "needle");
  engine.Request.Folders = {tree.Path("two"), tree.Path("one")};
  ASSERT_TRUE(engine.bFindClick());
  ASSERT_EQ(host.rows.size(), 2u);
  EXPECT_EQ(host.rows[0].Caption, "b.txt");
  EXPECT_EQ(host.rows[1].Caption, "a.txt");
}

// With every page off, the non-ASCII query has no encoding to search in, so the run ends with the
// normal message and even the missing root gives no error record.
TEST_F(Run, QueryWithoutEncodingsWalksNothingAndEndsNormally) {
  engine.Request.Query = "кот";
  engine.Request.Pages = {false, false, false, false, false, false};
  engine.Request.Folders = {tree.Path("missing")};
  ASSERT_TRUE(engine.bFindClick());
  EXPECT_EQ(engine.FilesSeen, 0);
  EXPECT_TRUE(engine.ErrorList.empty());  // folders are not even looked at
  EXPECT_TRUE(host.panels[engine::kPanelStatus].starts_with(W("Поиск завершен. (")));
}

// The tree holds six files here; pressing Stop as the second file is counted means a third is
// never counted, and the second run seeing all six shows that the stop was cleared.
TEST_F(Run, StopEndsTheWalkAtTheNextEntry) {
  tree.Write("sub/deeper/more.txt", "needle");
  engine.Request.Subfolders = true;
  host.on_seen = [&](std::int64_t seen) {
    if (seen == 2) engine.Button6Click();
  };
  ASSERT_TRUE(engine.bFindClick());
  EXPECT_EQ(engine.FilesSeen, 2);  // nothing after the stop, in this folder or any other
  EXPECT_LE(host.rows.size(), 2u);
  EXPECT_TRUE(host.Saw("stop-down"));
  EXPECT_TRUE(engine.StopRequested);  // stays set until the next run
  EXPECT_EQ(host.panels[engine::kPanelStatus].rfind(W("Поиск остановлен. ("), 0), 0u);
  EXPECT_EQ(host.beeps, 0);
  EXPECT_EQ(host.events.back(), "pause-");
  EXPECT_TRUE(host.Saw("stop-up"));

  // The next run clears the stop.
  host.on_seen = nullptr;
  ASSERT_TRUE(engine.bFindClick());
  EXPECT_EQ(engine.FilesSeen, 6);
  EXPECT_FALSE(engine.StopRequested);
}

// The pump runs before the first entry is counted, so a Stop pressed there ends both roots with
// nothing seen.
TEST_F(Run, StopBeforeTheFirstEntryStopsEveryRoot) {
  tree.Write("x/a.txt", "needle");
  engine.Request.Folders = {tree.Root(), tree.Path("x")};
  host.on_pump = [&] { engine.Button6Click(); };
  ASSERT_TRUE(engine.bFindClick());
  EXPECT_EQ(engine.FilesSeen, 0);
  EXPECT_TRUE(host.rows.empty());
  EXPECT_TRUE(host.panels[engine::kPanelStatus].starts_with(W("Поиск остановлен. (")));
}

// Pause is pressed once one entry is seen and released on the fourth pump while paused; the first
// paused pump comes before any wait, so four pumps match three 20 ms waits.
TEST_F(Run, PauseHoldsTheWalkInTwentyMillisecondSteps) {
  int pumps_while_paused = 0;
  std::int64_t seen_while_paused = -1;
  bool pause_done = false;
  host.on_seen = [&](std::int64_t seen) {
    if (seen == 1 && !pause_done) {
      engine.bPauseClick();  // pressed during the pump of the next entry, in effect
      EXPECT_TRUE(engine.PauseRequested);
    }
  };
  host.on_pump = [&] {
    if (!engine.PauseRequested) return;
    seen_while_paused = engine.FilesSeen;
    if (++pumps_while_paused == 4) {
      pause_done = true;
      engine.bPauseClick();  // resume
    }
  };
  ASSERT_TRUE(engine.bFindClick());
  EXPECT_EQ(seen_while_paused, 1);  // no progress while paused
  EXPECT_EQ(host.waits, 3);          // three waits, each followed by a pump
  EXPECT_EQ(Count("wait:20"), 3u);
  EXPECT_EQ(engine.FilesSeen, 5);    // and the walk went on afterwards
  // Pausing disabled Stop with the paused glyph and cursor; resuming undid it.
  auto pos = [&](const std::string& e) {
    return std::find(host.events.begin(), host.events.end(), e) - host.events.begin();
  };
  EXPECT_LT(pos("iPause1"), pos("iPause0"));
  EXPECT_LT(pos("cursor:pause"), pos("iPause0"));
  EXPECT_TRUE(host.panels[engine::kPanelStatus].starts_with(W("Поиск завершен. (")));
}

// Setting StopRequested during the pause ends the wait loop after the second wait, and no further
// entry is seen.
TEST_F(Run, ClosingWhilePausedEndsTheWalkAtOnce) {
  host.on_seen = [&](std::int64_t seen) {
    if (seen == 2) engine.bPauseClick();
  };
  host.on_pump = [&] {
    if (engine.PauseRequested && host.waits == 2) engine.StopRequested = true;  // the window closes
  };
  ASSERT_TRUE(engine.bFindClick());
  EXPECT_EQ(engine.FilesSeen, 2);
  EXPECT_EQ(host.waits, 2);
  EXPECT_FALSE(engine.PauseRequested);  // cleared when the run ends
  EXPECT_TRUE(host.panels[engine::kPanelStatus].starts_with(W("Поиск остановлен. (")));
}

// Pause acts only while SearchRunning is set; otherwise it changes nothing and sends no event.
TEST_F(Run, PauseIsIgnoredWhenNoSearchRuns) {
  engine.bPauseClick();
  EXPECT_FALSE(engine.PauseRequested);
  EXPECT_TRUE(host.events.empty());
}

// Setting SearchRunning by hand tests bPauseClick without a walk: each press toggles
// PauseRequested and sends the glyph, the Stop state and the cursor, in that order.
TEST_F(Run, PauseTogglesStopAndGlyph) {
  engine.SearchRunning = true;
  engine.bPauseClick();
  EXPECT_EQ(host.events, (std::vector<std::string>{"iPause1", "stop-", "cursor:pause"}));
  host.events.clear();
  engine.bPauseClick();
  EXPECT_FALSE(engine.PauseRequested);
  EXPECT_EQ(host.events, (std::vector<std::string>{"iPause0", "stop+", "cursor:find"}));
}

// KbNumber accepts surrounding blanks but gives 0 for empty text or any non-digit.
TEST(RunCapture, KbBoxesAndMaskTexts) {
  EXPECT_EQ(engine::KbNumber("123"), 123);
  EXPECT_EQ(engine::KbNumber(" 42 "), 42);
  EXPECT_EQ(engine::KbNumber("12a"), 0);
  EXPECT_EQ(engine::KbNumber(""), 0);
  EXPECT_EQ(engine::KbToBytes(10), 10240);
  // 2^60 KB is 2^70 bytes, which is beyond int64, so KbToBytes saturates at the maximum instead of
  // wrapping.
  EXPECT_EQ(engine::KbToBytes(std::int64_t{1} << 60), std::numeric_limits<std::int64_t>::max());

  // CaptureRequest turns the text boxes into parsed masks and a KB limit; text that is not a
  // number counts as no limit.
  engine::SearchRequest r;
  r.FileMasks = "";
  r.ArchiveSizeLimitOn = true;
  r.ArchiveSizeLimitText = "abc";
  auto c = engine::CaptureRequest(r);
  ASSERT_EQ(c.FileMasks.size(), 1u);  // an empty box means "*"
  EXPECT_TRUE(c.FileMasks[0].Matches("anything"));
  EXPECT_EQ(c.ArchiveSizeLimitKb, 0);  // not a number: no limit
  EXPECT_TRUE(c.ExclusionMasks.empty());

  r.FileMasks = "*.txt;*.doc";  // the text after the last ';' counts too
  r.ArchiveSizeLimitText = "500";
  r.ExcludeOn = true;
  r.ExclusionMasks = "a*";
  c = engine::CaptureRequest(r);
  EXPECT_EQ(c.FileMasks.size(), 2u);
  EXPECT_EQ(c.ArchiveSizeLimitKb, 500);
  EXPECT_EQ(c.ExclusionMasks.size(), 1u);
  // With the limit switched off the captured limit is 0, even though "500" is still in the box.
  r.ArchiveSizeLimitOn = false;
  EXPECT_EQ(engine::CaptureRequest(r).ArchiveSizeLimitKb, 0);
}

}  // namespace
