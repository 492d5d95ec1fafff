// TStreamCabinetFileHandler: the file callbacks the cabinet library reads
// and writes through. Cabinets are opened through our own files, for reading
// only; the file being extracted is a handle the run hands out itself, whose
// writes go to the run's output. One per process (the library's callbacks
// carry no context), used by one run at a time.
//
// Handles are small positive numbers: never 0 (the library's "skip") and
// never -1 (its "failed").
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace archive {

// Open flags the library passes (the C run-time's values).
constexpr int kCabOpenWriteOnly = 0x0001, kCabOpenReadWrite = 0x0002, kCabOpenAppend = 0x0008,
              kCabOpenCreate = 0x0100, kCabOpenTruncate = 0x0200, kCabOpenBinary = 0x8000;
// Seek origins.
constexpr int kCabSeekSet = 0, kCabSeekCurrent = 1, kCabSeekEnd = 2;

constexpr std::intptr_t kCabBadHandle = -1;
constexpr std::uint32_t kCabIoFailed = 0xFFFFFFFFu;

class TStreamCabinetFileHandler {
 public:
  // Receives the data of the file being extracted; false refuses it.
  using Sink = std::function<bool(const std::uint8_t* data, std::size_t size)>;

  TStreamCabinetFileHandler();
  ~TStreamCabinetFileHandler();
  TStreamCabinetFileHandler(const TStreamCabinetFileHandler&) = delete;
  TStreamCabinetFileHandler& operator=(const TStreamCabinetFileHandler&) = delete;

  // Opens a cabinet for reading; kCabBadHandle when it cannot be opened or
  // the flags ask for anything but reading (the library never gets to write
  // or create a file by name).
  std::intptr_t Open(const std::string& name, int oflag);
  // A handle whose writes go to `sink` (the file being extracted).
  std::intptr_t OpenSink(Sink sink);
  // Bytes read, 0 at the end, kCabIoFailed on an error or a handle that is
  // not an open cabinet.
  std::uint32_t Read(std::intptr_t hf, void* buffer, std::uint32_t count);
  // `count`, or kCabIoFailed when the handle is not a sink or it refused.
  std::uint32_t Write(std::intptr_t hf, const void* data, std::uint32_t count);
  // 0, or -1 for a handle that is not open.
  int Close(std::intptr_t hf);
  // The new position, or -1 (a position before the start or past 2 GB, or a
  // handle that is not an open cabinet).
  std::int32_t Seek(std::intptr_t hf, std::int32_t distance, int origin);

  // The next opens of `expected` open `actual` instead: a cabinet of a set
  // that the user found under another name or in another folder.
  void Redirect(const std::string& expected, const std::string& actual);
  // Closes every handle and forgets the redirections (the end of a run).
  void Reset();
  // Handles open now.
  std::size_t OpenCount() const;

 private:
  struct Slot;
  Slot* Find(std::intptr_t hf) const;
  std::intptr_t Add(std::unique_ptr<Slot> slot);

  std::vector<std::unique_ptr<Slot>> slots_;   // handle n is slots_[n - 1]
  std::map<std::string, std::string> redirects_;
};

// The process's handler.
TStreamCabinetFileHandler& CabinetFiles();

}  // namespace archive
