// The members of an archive unpacked into memory for the search: the folder
// tree the extraction would have written, held as nodes, so that a search
// that only reads the members makes no file and no folder.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "archive/archive_input.h"
#include "archive/un_base.h"

namespace engine {

class MemberTree final : public archive::TEntryReceiver {
 public:
  struct Node {
    std::string name;
    bool folder = false;
    std::vector<std::uint8_t> data;
    std::uint32_t dos_stamp = 0;  // the stamp its file would carry
    double date = 0;              // its last-write time as a listing shows it
    std::uint32_t attributes = 0;
    // Ordered as a listing of the unpacked folder on an NTFS volume: by the
    // upper-cased name.
    std::map<std::string, std::unique_ptr<Node>> children;
    // A file's bytes as an archive to read (while the node lives).
    archive::MemoryArchive Bytes() const { return {data.data(), data.size(), dos_stamp}; }
  };

  // `root`: the folder the members would have been written to (without a
  // trailing separator); `budget`: the bytes the tree may hold.
  MemberTree(std::string root, std::int64_t budget);

  const Node& Root() const { return root_node_; }
  const std::string& RootPath() const { return root_; }
  // Member bytes held, and whether a write was refused for the budget.
  std::int64_t Held() const { return held_; }
  bool OverBudget() const { return over_budget_; }
  // Whether memory for a member's bytes could not be had (the write was
  // refused, as past the budget).
  bool OutOfMemory() const { return out_of_memory_; }
  // The node at `path` below the root (or the root's own path); null if none.
  const Node* Find(const std::string& path) const;

  std::uint32_t AttributesAt(const std::string& path) const override;
  bool MakeFolder(const std::string& path) override;
  bool Open(const std::string& path, std::int64_t expected) override;
  bool Write(const std::uint8_t* data, std::size_t size) override;
  void Finish(std::uint32_t dos_stamp, std::uint32_t attributes) override;
  void Settle(bool pass) override;

 private:
  // The parts of `path` below the root; false when it is not below it.
  bool Parts(const std::string& path, std::vector<std::string>& parts) const;
  // The folder of the first `count` parts, made where missing; null where a
  // file stands on the way.
  Node* Folder(const std::vector<std::string>& parts, std::size_t count);
  static std::string Key(const std::string& name);
  // Hands back the room a finished member's bytes do not use.
  static void GiveBackSpare(std::vector<std::uint8_t>& data);
  // The room a member's first bytes get (more as they come).
  static constexpr std::size_t kFirstRoom = 64 * 1024;

  std::string root_;
  Node root_node_;
  std::int64_t budget_;
  std::int64_t held_ = 0;
  bool over_budget_ = false;
  bool out_of_memory_ = false;
  // The entry being written: its node, and where it replaces a file, the
  // new data apart until its verdict.
  Node* open_ = nullptr;
  bool replaces_ = false;
  std::vector<std::uint8_t> pending_;
  bool finished_ = false;
  std::uint32_t pending_stamp_ = 0;
  std::uint32_t pending_attributes_ = 0;
};

}  // namespace engine
