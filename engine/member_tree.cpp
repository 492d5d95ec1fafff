#include "engine/member_tree.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "os/date_time.h"
#include "os/fs_write.h"
#include "os/name_key.h"
#include "os/path.h"

namespace engine {
namespace {

// What a file given `stamp` shows in a listing; a stamp the file system
// refuses leaves the time it was written.
double ListedDate(std::uint32_t stamp) {
  double local = 0;
  if (os::DosStampListedTime(stamp, local)) return local;
  return std::floor(os::LocalNow() * 86400.0) / 86400.0;
}

// A node made or rewritten now carries the time it is written.
void StampNow(MemberTree::Node& node) {
  node.dos_stamp = os::NowDosStamp();
  node.date = ListedDate(node.dos_stamp);
}

// The date and attributes the run gives a finished file; a stamp the file
// system refuses leaves the time it has.
void Stamp(MemberTree::Node& node, std::uint32_t dos_stamp, std::uint32_t attributes) {
  node.attributes = attributes;
  double local = 0;
  if (os::DosStampListedTime(dos_stamp, local)) {
    node.dos_stamp = dos_stamp;
    node.date = local;
  }
}

}  // namespace

MemberTree::MemberTree(std::string root, std::int64_t budget) : root_(std::move(root)), budget_(budget) {
  root_node_.folder = true;
}

std::string MemberTree::Key(const std::string& name) {
#ifdef _WIN32
  // Names the file system takes for one file are one node, as on the disk;
  // the keys sort as an NTFS listing does, by the upper-cased name.
  return os::NameKey(name);
#else
  std::string upper = name;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper + '\0' + name;
#endif
}

bool MemberTree::Parts(const std::string& path, std::vector<std::string>& parts) const {
  parts.clear();
  if (path.compare(0, root_.size(), root_) != 0) return false;
  std::size_t at = root_.size();
  if (at == path.size()) return true;
  if (path[at] != os::kPathSeparator) return false;
  while (at < path.size()) {
    const std::size_t next = path.find(os::kPathSeparator, at + 1);
    const std::size_t end = next == std::string::npos ? path.size() : next;
    if (end > at + 1) parts.push_back(path.substr(at + 1, end - at - 1));
    at = end;
  }
  return true;
}

MemberTree::Node* MemberTree::Folder(const std::vector<std::string>& parts, std::size_t count) {
  Node* node = &root_node_;
  for (std::size_t i = 0; i < count; ++i) {
    auto& slot = node->children[Key(parts[i])];
    if (!slot) {
      slot = std::make_unique<Node>();
      slot->name = parts[i];
      slot->folder = true;
      StampNow(*slot);
      slot->attributes = os::kAttrDirectory;
    }
    if (!slot->folder) return nullptr;
    node = slot.get();
  }
  return node;
}

const MemberTree::Node* MemberTree::Find(const std::string& path) const {
  std::vector<std::string> parts;
  if (!Parts(path, parts)) return nullptr;
  const Node* node = &root_node_;
  for (const std::string& part : parts) {
    if (!node->folder) return nullptr;
    auto it = node->children.find(Key(part));
    if (it == node->children.end()) return nullptr;
    node = it->second.get();
  }
  return node;
}

std::uint32_t MemberTree::AttributesAt(const std::string& path) const {
  const Node* node = Find(path);
  if (!node) return os::kAttrInvalid;
  if (node->folder) return os::kAttrDirectory;
#ifdef _WIN32
  return node->attributes;
#else
  // Only read-only is kept by the files of a POSIX host.
  return os::kAttrArchive | (node->attributes & os::kAttrReadOnly);
#endif
}

bool MemberTree::MakeFolder(const std::string& path) {
  std::vector<std::string> parts;
  return Parts(path, parts) && Folder(parts, parts.size()) != nullptr;
}

bool MemberTree::Open(const std::string& path, std::int64_t /*expected*/) {
  open_ = nullptr;
  std::vector<std::string> parts;
  if (!Parts(path, parts) || parts.empty()) return false;
  Node* folder = Folder(parts, parts.size() - 1);
  if (!folder) return false;
  auto& slot = folder->children[Key(parts.back())];
  replaces_ = slot != nullptr;
  if (!slot) {
    slot = std::make_unique<Node>();
    slot->name = parts.back();
  } else if (slot->folder) {
    return false;
  }
  open_ = slot.get();
  pending_.clear();
  finished_ = false;
  // The header's size is only a hint (a hostile one may claim gigabytes):
  // room is taken as the bytes arrive, never ahead of them.
  // A new file has the time it is written until it is stamped.
  if (!replaces_) {
    StampNow(*open_);
    open_->attributes = os::kAttrArchive;
  }
  return true;
}

bool MemberTree::Write(const std::uint8_t* data, std::size_t size) {
  if (!open_) return false;
  if (held_ + static_cast<std::int64_t>(size) > budget_) {
    over_budget_ = true;
    return false;
  }
  std::vector<std::uint8_t>& to = replaces_ ? pending_ : open_->data;
  try {
    if (to.capacity() - to.size() < size) {
      // Doubling, but never past what the budget still leaves this entry.
      const std::size_t needed = to.size() + size;
      const std::size_t most = needed + static_cast<std::size_t>(budget_ - held_ - static_cast<std::int64_t>(size));
      to.reserve(std::clamp(std::max(to.capacity() * 2, kFirstRoom), needed, most));
    }
    to.insert(to.end(), data, data + size);
  } catch (const std::bad_alloc&) {
    out_of_memory_ = true;
    return false;
  }
  held_ += static_cast<std::int64_t>(size);
  return true;
}

void MemberTree::GiveBackSpare(std::vector<std::uint8_t>& data) {
  if (data.capacity() - data.size() <= data.size() / 8) return;
  try {
    data.shrink_to_fit();
  } catch (const std::bad_alloc&) {
    // The spare room stays; the bytes are all there.
  }
}

void MemberTree::Finish(std::uint32_t dos_stamp, std::uint32_t attributes) {
  finished_ = true;
  pending_stamp_ = dos_stamp;
  pending_attributes_ = attributes;
  if (!replaces_ && open_) Stamp(*open_, dos_stamp, attributes);
}

void MemberTree::Settle(bool pass) {
  if (open_ && !replaces_) GiveBackSpare(open_->data);
  if (open_ && replaces_) {
    if (pass) {
      held_ -= static_cast<std::int64_t>(open_->data.size());
      open_->data = std::move(pending_);
      GiveBackSpare(open_->data);
      StampNow(*open_);
      if (finished_) Stamp(*open_, pending_stamp_, pending_attributes_);
    } else {
      held_ -= static_cast<std::int64_t>(pending_.size());
    }
  }
  pending_ = {};
  open_ = nullptr;
  replaces_ = false;
}

}  // namespace engine
