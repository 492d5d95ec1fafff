/*
 * Gives each test a fresh folder below the temporary folder, named by a steady-clock stamp and a
 * process-wide counter. The folder is removed with its contents when the object is destroyed, and
 * files are written into it by relative path.
 */
#include "tests/support/temp_dir.h"

#include "tests/support/host_path.h"

#include <atomic>
#include <chrono>
#include <fstream>

TempDir::TempDir() {
  // The atomic counter keeps two folders made at the same clock tick from sharing a name.
  static std::atomic<int> counter{0};
  auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  path_ = host_path::TempBelow("lorvex-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form keeps a failed removal from throwing in the destructor.
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Join(const std::string& name) const { return host_path::ToNarrow(path_ / name); }

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
  auto full = path_ / host_path::FromNarrow(name);
  std::filesystem::create_directories(full.parent_path());
  std::ofstream out(full, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return host_path::ToNarrow(full);
}
