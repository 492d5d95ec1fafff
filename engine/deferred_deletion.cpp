/*
 * Deletes queued folder trees on one worker thread at a time; the mutex guards the queue, the
 * leftover list and the working flag. Add starts a worker only when none is running, and the
 * worker drains the queue, then clears the flag and wakes Wait.
 */
#include "engine/deferred_deletion.h"

#include "os/delete_tree.h"

namespace engine {

DeferredDeletion::~DeferredDeletion() {
  Wait();
  if (worker_.joinable()) worker_.join();
}

void DeferredDeletion::Add(std::string root, std::string folder) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.emplace_back(std::move(root), std::move(folder));
  if (working_) return;
  // The last worker has run out of work (or there was none): a new one.
  if (worker_.joinable()) worker_.join();
  working_ = true;
  worker_ = std::thread(&DeferredDeletion::Work, this);
}

void DeferredDeletion::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!queue_.empty()) {
    const auto [root, folder] = std::move(queue_.front());
    queue_.pop_front();
    // Unlocked while deleting, so Add and TakeUndeleted are not held up by a long deletion.
    lock.unlock();
    os::TreeDeletion deletion;
    try {
      deletion = os::DeleteTreeWithin(root, folder);
    } catch (...) {
      // Any exception counts the whole folder as left behind.
      deletion.Undeleted.push_back(folder);
    }
    lock.lock();
    for (std::string& left : os::LeftBehind(deletion, folder)) undeleted_.push_back(std::move(left));
  }
  working_ = false;
  idle_.notify_all();
}

std::vector<std::string> DeferredDeletion::TakeUndeleted() {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::exchange(undeleted_, {});
}

void DeferredDeletion::Wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return !working_; });
}

bool DeferredDeletion::Busy() {
  std::lock_guard<std::mutex> lock(mutex_);
  return working_;
}

}  // namespace engine
