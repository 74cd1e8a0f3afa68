/*
 * Collects actions under a mutex and runs them in batches with the mutex released, so an action
 * may itself post without deadlocking. Two vectors trade places on each drain: one takes new posts
 * while the other is being run.
 */
#include "sdk/simdevice/main_thread_executor.h"

#include <utility>

#include "engine/core/log.h"
#include "sdk/simdevice/guarded_call.h"

namespace sdk {

void MainThreadExecutor::post(std::function<void()> action) {
  // An empty function would otherwise throw when drained and be logged as a failure.
  if (!action) return;
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(action));
}

void MainThreadExecutor::drain() {
  // A nested drain would swap the very vector the outer loop is walking.
  if (draining_) {
    engine::logWarning("sdk sim: executor drained from inside one of its own actions; ignored");
    return;
  }
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return;
    // running_ is empty here, so the swap leaves an empty queue that reuses the last batch's
    // storage.
    running_.swap(queue_);
  }
  draining_ = true;
  for (auto& action : running_) guardedCall("main-thread action", action);
  running_.clear();
  draining_ = false;
}

std::size_t MainThreadExecutor::discard() {
  std::vector<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(queue_);
  }
  return dropped.size();  // released here, after the lock
}

std::size_t MainThreadExecutor::pendingCount() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

}  // namespace sdk
