/*
 * Serves open, read, write, seek and close calls on small integer handles that index a slot table:
 * a slot holds either an opened cabinet, read at its own position, or a sink that receives
 * extracted bytes. Open resolves names through the redirect map and refuses every writing flag;
 * Read and Seek work only on cabinets, Write only on sinks. Add reuses closed slots. One shared
 * handler is reached through CabinetFiles.
 */
#include "archive/external/cab_file_handler.h"

#include <limits>

#include "os/file.h"

namespace archive {

struct TStreamCabinetFileHandler::Slot {
  os::InputFile file;     // a cabinet
  std::int64_t size = 0;
  std::int64_t pos = 0;
  Sink sink;              // or the file being extracted
};

TStreamCabinetFileHandler::TStreamCabinetFileHandler() = default;
TStreamCabinetFileHandler::~TStreamCabinetFileHandler() = default;

// A handle is one above its slot index, so 0 and negatives are never valid; a closed slot yields
// null.
TStreamCabinetFileHandler::Slot* TStreamCabinetFileHandler::Find(std::intptr_t hf) const {
  if (hf <= 0 || static_cast<std::uintmax_t>(hf) > slots_.size()) return nullptr;
  return slots_[static_cast<std::size_t>(hf - 1)].get();
}

// Takes the first empty slot, so a closed handle's number is handed out again before the table
// grows.
std::intptr_t TStreamCabinetFileHandler::Add(std::unique_ptr<Slot> slot) {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (!slots_[i]) {
      slots_[i] = std::move(slot);
      return static_cast<std::intptr_t>(i + 1);
    }
  }
  slots_.push_back(std::move(slot));
  return static_cast<std::intptr_t>(slots_.size());
}

std::intptr_t TStreamCabinetFileHandler::Open(const std::string& name, int oflag) {
  constexpr int kWriting = kCabOpenWriteOnly | kCabOpenReadWrite | kCabOpenAppend | kCabOpenCreate |
                           kCabOpenTruncate;
  if (oflag & kWriting) return kCabBadHandle;
  auto it = redirects_.find(name);
  const std::string& path = it == redirects_.end() ? name : it->second;
  auto slot = std::make_unique<Slot>();
  if (path.empty() || !slot->file.Open(path)) return kCabBadHandle;
  slot->size = slot->file.Size();
  if (slot->size < 0) return kCabBadHandle;
  return Add(std::move(slot));
}

std::intptr_t TStreamCabinetFileHandler::OpenSink(Sink sink) {
  auto slot = std::make_unique<Slot>();
  slot->sink = std::move(sink);
  return Add(std::move(slot));
}

std::uint32_t TStreamCabinetFileHandler::Read(std::intptr_t hf, void* buffer, std::uint32_t count) {
  Slot* s = Find(hf);
  if (!s || s->sink || !buffer) return kCabIoFailed;
  // Reading at or past the end gives 0 rather than failure; the file is seeked on every call
  // because each slot keeps its own position.
  if (count == 0 || s->pos >= s->size) return 0;
  if (!s->file.Seek(s->pos)) return kCabIoFailed;
  const std::int64_t got = s->file.Read(buffer, count);
  if (got < 0) return kCabIoFailed;
  s->pos += got;
  return static_cast<std::uint32_t>(got);
}

std::uint32_t TStreamCabinetFileHandler::Write(std::intptr_t hf, const void* data, std::uint32_t count) {
  Slot* s = Find(hf);
  if (!s || !s->sink || (!data && count > 0)) return kCabIoFailed;
  if (count == 0) return 0;
  return s->sink(static_cast<const std::uint8_t*>(data), count) ? count : kCabIoFailed;
}

int TStreamCabinetFileHandler::Close(std::intptr_t hf) {
  if (!Find(hf)) return -1;
  // Trailing empty slots are dropped after the reset, so the table shrinks once its last handles
  // close.
  slots_[static_cast<std::size_t>(hf - 1)].reset();
  while (!slots_.empty() && !slots_.back()) slots_.pop_back();
  return 0;
}

std::int32_t TStreamCabinetFileHandler::Seek(std::intptr_t hf, std::int32_t distance, int origin) {
  Slot* s = Find(hf);
  if (!s || s->sink) return -1;
  std::int64_t base = 0;
  switch (origin) {
    case kCabSeekSet: base = 0; break;
    case kCabSeekCurrent: base = s->pos; break;
    case kCabSeekEnd: base = s->size; break;
    default: return -1;
  }
  const std::int64_t pos = base + distance;
  // Positions past the end are accepted, since Read then returns 0; those that do not fit the
  // 32-bit result fail.
  if (pos < 0 || pos > std::numeric_limits<std::int32_t>::max()) return -1;
  s->pos = pos;
  return static_cast<std::int32_t>(pos);
}

void TStreamCabinetFileHandler::Redirect(const std::string& expected, const std::string& actual) {
  redirects_[expected] = actual;
}

void TStreamCabinetFileHandler::Reset() {
  slots_.clear();
  redirects_.clear();
}

std::size_t TStreamCabinetFileHandler::OpenCount() const {
  std::size_t n = 0;
  for (const auto& s : slots_)
    if (s) ++n;
  return n;
}

TStreamCabinetFileHandler& CabinetFiles() {
  static TStreamCabinetFileHandler handler;
  return handler;
}

}  // namespace archive
