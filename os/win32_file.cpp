/*
 * Wraps a Win32 file handle for sequential reading by path. Open replaces any file already held,
 * Read returns the bytes it got, Seek moves to an absolute offset, and Size reports the length.
 * The handle is nullptr when closed, and moving an InputFile takes the handle from the source.
 */
#include <windows.h>

#include <utility>

#include "os/file.h"
#include "os/win32_long_path.h"

namespace os {

// Closes this object's own handle first, then takes the other's handle and leaves the other
// closed.
InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

bool InputFile::Open(const std::string& path) {
  Close();
  HANDLE h = ::CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  handle_ = h;
  return true;
}

bool InputFile::IsOpen() const { return handle_ != nullptr; }

void InputFile::Close() {
  if (handle_) ::CloseHandle(static_cast<HANDLE>(handle_));
  handle_ = nullptr;
}

// One call reads at most 0x40000000 bytes, and it may return fewer than asked. It returns 0 at end
// of file and -1 when closed or on error.
std::int64_t InputFile::Read(void* buffer, std::size_t count) {
  if (!handle_) return -1;
  DWORD want = count > 0x40000000u ? 0x40000000u : static_cast<DWORD>(count);
  DWORD got = 0;
  if (!::ReadFile(static_cast<HANDLE>(handle_), buffer, want, &got, nullptr)) return -1;
  return static_cast<std::int64_t>(got);
}

// Negative offsets are refused. Offsets count from the start of the file.
bool InputFile::Seek(std::int64_t offset) {
  if (!handle_ || offset < 0) return false;
  LARGE_INTEGER to;
  to.QuadPart = offset;
  return ::SetFilePointerEx(static_cast<HANDLE>(handle_), to, nullptr, FILE_BEGIN) != 0;
}

std::int64_t InputFile::Size() const {
  LARGE_INTEGER size;
  if (!handle_ || !::GetFileSizeEx(static_cast<HANDLE>(handle_), &size)) return -1;
  return static_cast<std::int64_t>(size.QuadPart);
}

}  // namespace os
