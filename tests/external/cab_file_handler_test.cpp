// The cabinet library's file callbacks over our own files.
#include "archive/external/cab_file_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/file.h"
#include "tests/support/temp_dir.h"

namespace archive {
namespace {

// Each test gets its own temporary folder holding a sixteen-byte file of the digits and the
// letters A to F, so every byte shows where it was read from: position 10, for example, reads "A".
class CabFileHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override { path_ = dir_.Write("c.bin", "0123456789ABCDEF"); }
  // Asks for `count` bytes and cuts the buffer down to what came back; kCabIoFailed becomes
  // "<failed>", so a refused read can be told apart from an empty read at the end of the file.
  std::string Read(std::intptr_t hf, std::uint32_t count) {
    std::string out(count, '\0');
    const std::uint32_t got = files_.Read(hf, out.data(), count);
    if (got == kCabIoFailed) return "<failed>";
    out.resize(got);
    return out;
  }

  TempDir dir_;
  std::string path_;
  // Declared after dir_, so it is destroyed before the folder, since members are destroyed in
  // reverse order.
  TStreamCabinetFileHandler files_;
};

TEST_F(CabFileHandlerTest, ReadsAndSeeksFromEachOrigin) {
  const std::intptr_t hf = files_.Open(path_, kCabOpenBinary);
  ASSERT_GT(hf, 0);
  EXPECT_EQ("0123", Read(hf, 4));
  // Seek answers with the new absolute position, here 10 from the start.
  EXPECT_EQ(10, files_.Seek(hf, 10, kCabSeekSet));
  EXPECT_EQ("AB", Read(hf, 2));
  // Reading "AB" left the position at 12, and 12 minus 3 gives 9, so the next two bytes are "9A".
  EXPECT_EQ(9, files_.Seek(hf, -3, kCabSeekCurrent));
  EXPECT_EQ("9A", Read(hf, 2));
  // Sixteen bytes minus 2 gives position 14.
  EXPECT_EQ(14, files_.Seek(hf, -2, kCabSeekEnd));
  // Only two bytes remain after 14, so asking for ten gives "EF" and leaves the position at 16.
  EXPECT_EQ("EF", Read(hf, 10));   // short read at the end
  EXPECT_EQ("", Read(hf, 10));     // then nothing
  // Positions before the start, and unknown origins, are refused and move nothing.
  EXPECT_EQ(-1, files_.Seek(hf, -1, kCabSeekSet));
  // From the end, -17 would land on -1, before the start; origin 7 is none of the three known
  // ones.
  EXPECT_EQ(-1, files_.Seek(hf, -17, kCabSeekEnd));
  EXPECT_EQ(-1, files_.Seek(hf, 0, 7));
  EXPECT_EQ(16, files_.Seek(hf, 0, kCabSeekCurrent));
  // Past the end is a position; reading there gives nothing.
  EXPECT_EQ(100, files_.Seek(hf, 100, kCabSeekSet));
  EXPECT_EQ("", Read(hf, 4));
  EXPECT_EQ(0, files_.Close(hf));
}

TEST_F(CabFileHandlerTest, NeverOpensAFileForWriting) {
  // Every combination here asks to write, create, append or truncate; each is refused for the
  // existing file and for a new name alike.
  for (int oflag : {kCabOpenWriteOnly, kCabOpenReadWrite, kCabOpenBinary | kCabOpenCreate,
                    kCabOpenBinary | kCabOpenAppend, kCabOpenTruncate,
                    kCabOpenBinary | kCabOpenWriteOnly | kCabOpenCreate | kCabOpenTruncate}) {
    SCOPED_TRACE(oflag);
    EXPECT_EQ(kCabBadHandle, files_.Open(path_, oflag));
    EXPECT_EQ(kCabBadHandle, files_.Open(dir_.Join("new.bin"), oflag));
  }
  // A missing file and an empty name are refused too; an OpenCount of 0 shows that no refused open
  // kept a handle.
  EXPECT_EQ(kCabBadHandle, files_.Open(dir_.Join("missing.cab"), kCabOpenBinary));
  EXPECT_EQ(kCabBadHandle, files_.Open("", kCabOpenBinary));
  EXPECT_EQ(0u, files_.OpenCount());
  std::string bytes;
  ASSERT_TRUE(os::ReadWholeFile(path_, bytes));
  EXPECT_EQ("0123456789ABCDEF", bytes);
}

TEST_F(CabFileHandlerTest, SinkHandlesTakeWritesOnly) {
  std::string written;
  bool accept = true;
  // The sink's callback decides success: while it returns true Write reports the full size, and
  // once it returns false Write gives kCabIoFailed.
  const std::intptr_t out = files_.OpenSink([&](const std::uint8_t* data, std::size_t size) {
    if (accept) written.append(reinterpret_cast<const char*>(data), size);
    return accept;
  });
  const std::intptr_t in = files_.Open(path_, kCabOpenBinary);
  ASSERT_GT(out, 0);
  ASSERT_GT(in, 0);
  ASSERT_NE(out, in);
  char data[] = "hello";
  EXPECT_EQ(5u, files_.Write(out, data, 5));
  EXPECT_EQ("hello", written);
  accept = false;
  EXPECT_EQ(kCabIoFailed, files_.Write(out, data, 5));
  // A cabinet is never written; a sink is never read or moved.
  EXPECT_EQ(kCabIoFailed, files_.Write(in, data, 5));
  EXPECT_EQ("<failed>", Read(out, 2));
  EXPECT_EQ(-1, files_.Seek(out, 0, kCabSeekSet));
  EXPECT_EQ("hello", written);
}

// Five opens of the same file each get a handle that is neither 0 nor kCabBadHandle, the value
// Open uses for refusal.
TEST_F(CabFileHandlerTest, HandlesAreNeverTheLibrarysSpecialValues) {
  std::vector<std::intptr_t> handles;
  for (int i = 0; i < 5; ++i) handles.push_back(files_.Open(path_, kCabOpenBinary));
  for (std::intptr_t h : handles) {
    EXPECT_NE(0, h);
    EXPECT_NE(kCabBadHandle, h);
  }
  EXPECT_EQ(5u, files_.OpenCount());
  EXPECT_EQ(0, files_.Close(handles[1]));
  // A second close, and a close of 0, kCabBadHandle or a number never handed out, all give -1.
  EXPECT_EQ(-1, files_.Close(handles[1]));   // closed twice
  EXPECT_EQ(-1, files_.Close(0));
  EXPECT_EQ(-1, files_.Close(kCabBadHandle));
  EXPECT_EQ(-1, files_.Close(1000));
  // A closed handle fails even a read of zero bytes.
  EXPECT_EQ(kCabIoFailed, files_.Read(handles[1], nullptr, 0));
  // A freed number is handed out again.
  EXPECT_EQ(handles[1], files_.Open(path_, kCabOpenBinary));
  // Reset drops every open handle: the count falls to 0 and handles[0] no longer reads.
  files_.Reset();
  EXPECT_EQ(0u, files_.OpenCount());
  EXPECT_EQ("<failed>", Read(handles[0], 1));
}

TEST_F(CabFileHandlerTest, RedirectedNamesOpenTheFileTheUserNamed) {
  const std::string expected = dir_.Join("cabd_part2.cab");
  const std::string actual = dir_.Write("part2.cab", "second");
  // Before the redirection the expected name does not exist, so Open refuses it.
  EXPECT_EQ(kCabBadHandle, files_.Open(expected, kCabOpenBinary));
  files_.Redirect(expected, actual);
  const std::intptr_t hf = files_.Open(expected, kCabOpenBinary);
  ASSERT_GT(hf, 0);
  // Twenty bytes are asked for, and the six of "second" come back.
  EXPECT_EQ("second", Read(hf, 20));
  files_.Reset();  // forgets the redirections too
  EXPECT_EQ(kCabBadHandle, files_.Open(expected, kCabOpenBinary));
}

}  // namespace
}  // namespace archive
