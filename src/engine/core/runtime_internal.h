#pragma once
// Private to the runtime's own files (runtime*.cpp): the hook guard, subtree walks, the
// time constants the phases share, and the bookkeeping entry of a running routine.
#include <exception>
#include <limits>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"

namespace engine {
namespace detail {

inline constexpr double kTimeEpsilon = 1e-6;  // absorbs the drift of summed fixed steps
inline constexpr double kNow = -std::numeric_limits<double>::infinity();

template <typename F>
void forSubtree(Entity& e, F&& f) {
  f(e);
  for (Transform* child : e.transform().children()) forSubtree(child->entity(), f);
}

// Runs fn; an exception is logged with the hook's name and its component, and swallowed.
template <typename F>
void guarded(const Component* where, const char* what, F&& fn) {
  try {
    fn();
  } catch (const std::exception& ex) {
    logError("exception in {} of {}: {}", what, where ? where->describeSelf() : "engine", ex.what());
  } catch (...) {
    logError("unknown exception in {} of {}", what, where ? where->describeSelf() : "engine");
  }
}

}  // namespace detail

struct Runtime::RoutineEntry {
  RoutineId id;
  ObjectId owner;
  Routine::Handle root;
  RoutineTask task;
  bool dead = false;
};

}  // namespace engine
