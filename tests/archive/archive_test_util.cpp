/*
 * Provides the test helpers. Fixture paths join build-time roots with "/". Scratch folders are
 * named from a clock count and a process-wide counter, and are deleted recursively after write
 * permission is added. Files are read and written through std::filesystem paths converted by
 * host_path. BuildZip lays out the local entries while collecting the central directory, then
 * appends it and the end record, optionally passing header bytes through EncipherZipHeader.
 */
#include "tests/archive/archive_test_util.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "archive/crc.h"
#include "archive/zip/zip_cipher.h"
#include "os/fs_write.h"
#include "tests/support/host_path.h"

namespace archive_test {

namespace fs = std::filesystem;

// Joined with "/" on every host.
std::string Fixture(const std::string& relative) { return std::string(LORVEX_TEST_DATA) + "/" + relative; }

// Only the root is checked, so SharedFixture("") works as a presence test; a missing file below an
// existing root still gets a path.
std::string SharedFixture(const std::string& relative) {
  std::string root = LORVEX_SHARED_FIXTURES;
  if (!fs::exists(fs::path(root))) return std::string();
  return root + "/" + relative;
}

ScratchDir::ScratchDir() {
  // The clock count plus a process-wide counter keeps names apart when two folders are made within
  // one clock tick. create_directories throws if the folder cannot be made.
  static std::atomic<int> counter{0};
  auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  fs::path p = host_path::TempBelow("lorvex-archive-test-" + std::to_string(stamp) + "-" +
                                    std::to_string(counter++));
  fs::create_directories(p);
  path_ = host_path::ToNarrow(p);
  // The trailing separator lets operator/ append directly.
  if (path_.back() != os::kPathSeparator) path_.push_back(os::kPathSeparator);
}

ScratchDir::~ScratchDir() {
  // Every call takes an error_code, so the destructor never throws; failures just leave files
  // behind.
  std::error_code ec;
  // Read-only files left by a test must not stop the clean-up.
  const fs::path root = host_path::FromNarrow(path_);
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
       it.increment(ec))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(root, ec);
}

// On Windows "a/b.txt" becomes "a\b.txt" after Path(); backslashes are kept as given.
std::string ScratchDir::operator/(const std::string& relative) const {
  std::string r = relative;
  for (char& c : r)
    if (c == '/') c = os::kPathSeparator;
  return path_ + r;
}

// A file that cannot be opened yields an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream f(host_path::FromNarrow(path), std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& data) {
  // Missing parent folders are created first. The file is replaced whole, and write failures are
  // not reported.
  fs::create_directories(host_path::FromNarrow(path).parent_path());
  std::ofstream(host_path::FromNarrow(path), std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
}

bool Exists(const std::string& path) { return fs::exists(host_path::FromNarrow(path)); }

std::vector<std::string> ListFiles(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  const fs::path root = host_path::FromNarrow(dir);
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // Folders and other non-regular entries are left out.
    if (!it->is_regular_file()) continue;
    std::string rel = host_path::ToNarrow(fs::relative(it->path(), root));
    // Separators are made "/" and the list is sorted, so results compare the same on both hosts.
    for (char& c : rel)
      if (c == '\\') c = '/';
    out.push_back(rel);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Low byte first, keeping only the low 16 bits: 0x1234 appends 0x34, then 0x12.
void Put16(std::string& s, std::uint32_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& s, std::uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

namespace {

// Raw deflate (window_bits -15) or, with 31, a whole gzip member.
std::string Deflate(const std::string& data, int window_bits = -MAX_WBITS) {
  z_stream zs;
  std::memset(&zs, 0, sizeof zs);
  // Level 9. The output buffer gets deflateBound plus spare bytes so the single Z_FINISH call
  // completes the stream; the result is cut to total_out.
  deflateInit2(&zs, 9, Z_DEFLATED, window_bits, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&zs, data.size()) + 16, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

void Encipher(std::string& s, std::size_t from, std::size_t count) {
  archive::EncipherZipHeader(reinterpret_cast<std::uint8_t*>(s.data() + from), count);
}

}  // namespace

// Adding 16 to the window bits makes zlib write the gzip header and trailer.
std::string Gzip(const std::string& data) { return Deflate(data, MAX_WBITS + 16); }

// Offsets include the prefix, so an archive behind a 7612-byte prefix records its first local
// header at 7612. With enciphered set, the second signature byte becomes 0x4C, and every header
// byte after the four signature bytes, plus each name, goes through EncipherZipHeader. Entry data
// is never enciphered.
std::string BuildZip(const std::vector<ZipItem>& items, const ZipOptions& options) {
  std::string body, central;
  const std::uint8_t second = options.enciphered ? 0x4C : 0x4B;
  for (const ZipItem& it : items) {
    // The CRC covers the unpacked data. crc_override replaces it, and bad_crc then flips bits, so
    // both can apply together.
    const std::string packed = it.method == 8 ? Deflate(it.data) : it.data;
    std::uint32_t crc = archive::Crc32Of(it.data.data(), it.data.size());
    if (it.crc_override) crc = it.crc_override;
    if (it.bad_crc) crc ^= 0x5A5A5A5A;
    const std::uint32_t offset = static_cast<std::uint32_t>(options.prefix.size() + body.size());
    std::string local;
    // 30-byte local header: signature, version 20, flags, method, DOS stamp, CRC, packed and
    // unpacked sizes, name length, and no extra field.
    local += 'P';
    local += static_cast<char>(second);
    local += "\x03\x04";
    Put16(local, 20);
    Put16(local, it.flags);
    Put16(local, static_cast<std::uint32_t>(it.method));
    Put32(local, it.dos_stamp);
    Put32(local, crc);
    Put32(local, static_cast<std::uint32_t>(packed.size()));
    Put32(local, static_cast<std::uint32_t>(it.data.size()));
    Put16(local, static_cast<std::uint32_t>(it.name.size()));
    Put16(local, 0);
    std::string name = it.name;
    if (options.enciphered) {
      // 26 bytes: the whole header after its signature.
      Encipher(local, 4, 26);
      Encipher(name, 0, name.size());
    }
    body += local + name + packed;

    std::string c;
    c += 'P';
    c += static_cast<char>(second);
    c += "\x01\x02";
    // 46-byte central entry. After the name length come zero extra, comment, disk and
    // internal-attribute fields, then the external attributes and the local header offset.
    Put16(c, 20);
    Put16(c, 20);
    Put16(c, it.flags);
    Put16(c, static_cast<std::uint32_t>(it.method));
    Put32(c, it.dos_stamp);
    Put32(c, crc);
    Put32(c, static_cast<std::uint32_t>(packed.size()));
    Put32(c, static_cast<std::uint32_t>(it.data.size()));
    Put16(c, static_cast<std::uint32_t>(it.name.size()));
    Put16(c, 0);
    Put16(c, 0);
    Put16(c, 0);
    Put16(c, 0);
    Put32(c, it.external);
    Put32(c, offset);
    std::string cname = it.name;
    if (options.enciphered) {
      // 42 bytes: the whole entry after its signature.
      Encipher(c, 4, 42);
      Encipher(cname, 0, cname.size());
    }
    central += c + cname;
  }
  std::string out = options.prefix + body;
  // Without central, the output ends after the last entry's data and has no end record.
  if (!options.central) return out;
  std::string end;
  end += 'P';
  end += static_cast<char>(second);
  end += "\x05\x06";
  // 22-byte end record: both disk numbers 0, the entry count twice (16 bits, so it wraps above
  // 65535), central size, central offset, and no comment.
  Put16(end, 0);
  Put16(end, 0);
  Put16(end, static_cast<std::uint32_t>(items.size()));
  Put16(end, static_cast<std::uint32_t>(items.size()));
  Put32(end, static_cast<std::uint32_t>(central.size()));
  Put32(end, static_cast<std::uint32_t>(options.prefix.size() + body.size()));
  Put16(end, 0);
  if (options.enciphered) Encipher(end, 4, 18);
  return out + central + end;
}

}  // namespace archive_test
