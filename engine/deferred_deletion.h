// Unpacked trees deleted on a thread of their own. A stopped run hands its
// folders here and ends at once instead of waiting while a large, partly
// written member is taken off the disk.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

class DeferredDeletion {
 public:
  DeferredDeletion() = default;
  // Waits until every tree handed over is deleted.
  ~DeferredDeletion();
  DeferredDeletion(const DeferredDeletion&) = delete;
  DeferredDeletion& operator=(const DeferredDeletion&) = delete;

  // Deletes `folder` (confined to `root`, as os::DeleteTreeWithin) later.
  void Add(std::string root, std::string folder);
  // What deletions finished so far left behind (full paths), handed out once.
  std::vector<std::string> TakeUndeleted();
  // Waits until every tree handed over is deleted.
  void Wait();
  // Whether a tree is still waiting or being deleted.
  bool Busy();

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable idle_;
  std::deque<std::pair<std::string, std::string>> queue_;  // (root, folder)
  std::vector<std::string> undeleted_;
  bool working_ = false;
  std::thread worker_;
};

}  // namespace engine
