// Routines: starting and stopping them, and resuming those whose wait (time, real time,
// next frame, end of frame, condition) is over.
#include "engine/core/runtime.h"

#include <algorithm>

#include "engine/core/runtime_internal.h"

namespace engine {

using detail::guarded;
using detail::kTimeEpsilon;

// Notes in the task what runRoutines later tests. `current` is the coroutine that suspended, and
// resumeTask continues exactly that one. A wait of 2 seconds begun at time 10 gets wakeAt 12;
// waits not based on time leave it 0.
void RoutineWait::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  RoutineTask* task = h.promise().task;
  const Clock& clock = Runtime::current().clock();
  task->current = h;
  task->wait = kind;
  task->suspendedFrame = clock.frameCount;
  task->until = until;
  task->wakeAt = kind == WaitKind::Seconds    ? clock.time + amount
                 : kind == WaitKind::Realtime ? clock.realtime + amount
                                              : 0;
}

// Takes over the coroutine and runs it up to its first wait before returning. An id of 0 means it
// was not started.
RoutineId Runtime::startRoutine(Component& owner, Routine routine) {
  if (!routine) return 0;
  if (!owner.entity_->activeInHierarchy_ || owner.destroying_) {
    logError("routine of {} not started: its entity is inactive", owner.describeSelf());
    return 0;
  }
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = nextRoutineId_++;
  entry->owner = owner.id();
  entry->root = routine.release();
  // The promise keeps this address, so the entry lives on the heap: when routines_ grows, only the
  // pointers move.
  entry->root.promise().task = &entry->task;
  entry->task.current = entry->root;
  RoutineEntry& r = *entry;
  // Listed before the first resume, so that stopRoutinesOf called from inside the routine finds
  // it.
  routines_.push_back(std::move(entry));
  resumeTask(r);
  return r.id;
}

// An owner that is gone, dying or inactive ends the routine for good; it is not paused. The result
// is false in that case alone, and true even when the routine threw.
bool Runtime::resumeTask(RoutineEntry& r) {
  auto* owner = dynamic_cast<Component*>(findObject(r.owner));
  if (!owner || owner->destroying_ || !owner->entity_->activeInHierarchy_) {
    r.dead = true;
    return false;
  }
  // Cleared before resuming, because the next await_suspend writes the new wait during the resume.
  r.task.wait = WaitKind::None;
  r.task.until = nullptr;
  r.task.current.resume();
  if (r.task.error) {
    try {
      std::rethrow_exception(r.task.error);
    } catch (const std::exception& ex) {
      logError("exception in routine of {}: {}", owner->describeSelf(), ex.what());
    } catch (...) {
      logError("unknown exception in routine of {}", owner->describeSelf());
    }
    r.dead = true;
  }
  if (r.task.done) r.dead = true;
  return true;
}

void Runtime::runRoutines(bool endOfFramePass) {
  // Routines started during the loop are appended and have already run their first stretch, so
  // they are left for the next pass. Access is by index because appending may move the array.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineEntry& r = *routines_[i];
    if (r.dead) continue;
    const RoutineTask& t = r.task;
    // A wait of 0 seconds begun in frame 7 resumes in frame 8 at the earliest, so a loop of such
    // waits cannot hold up one frame.
    const bool earlierFrame = t.suspendedFrame < clock_.frameCount;
    bool due = false;
    switch (t.wait) {
      case WaitKind::EndOfFrame: due = endOfFramePass; break;
      case WaitKind::Seconds:
        due = !endOfFramePass && earlierFrame && clock_.time + kTimeEpsilon >= t.wakeAt;
        break;
      case WaitKind::Realtime:
        due = !endOfFramePass && earlierFrame && clock_.realtime + kTimeEpsilon >= t.wakeAt;
        break;
      case WaitKind::NextFrame: due = !endOfFramePass && earlierFrame; break;
      case WaitKind::Until: {
        if (endOfFramePass || !earlierFrame) break;
        auto* owner = dynamic_cast<Component*>(findObject(r.owner));
        // If the condition throws, `due` stays false and it is asked again in the next frame.
        guarded(owner, "routine condition", [&] { due = t.until && t.until(); });
        break;
      }
      case WaitKind::None: break;
    }
    if (due) resumeTask(*routines_[i]);
  }
  // Drop finished routines; their frames are destroyed here, never mid-resume.
  std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& r) {
    if (!r->dead) return false;
    if (r->root) r->root.destroy();
    return true;
  });
}

// Just marks the entry; runRoutines destroys it later, so a routine may stop itself while it is
// running.
void Runtime::stopRoutine(RoutineId id) {
  for (auto& r : routines_)
    if (r->id == id) r->dead = true;
}

void Runtime::stopRoutinesOf(const Component& owner) {
  for (auto& r : routines_)
    if (r->owner == owner.id()) r->dead = true;
}

}  // namespace engine
