/*
 * Keeps one process-wide table of named callbacks behind a mutex. Registering and removing edit
 * the table under the lock; a collection copies it under the same lock, then runs the copy
 * unlocked, each callback appending in turn to the same input.
 */
#include "engine/navigation/nav_geometry_source.h"

#include <exception>
#include <map>
#include <mutex>

#include "engine/core/log.h"

namespace engine {
namespace {

struct Sources {
  std::mutex mutex;
  std::map<std::string, NavGeometryCollector, std::less<>> byName;
};

Sources& sources() {
  static Sources s;
  return s;
}

}  // namespace

void setNavGeometrySource(std::string name, NavGeometryCollector collect) {
  Sources& s = sources();
  std::lock_guard lock(s.mutex);
  s.byName[std::move(name)] = std::move(collect);
}

void removeNavGeometrySource(std::string_view name) {
  Sources& s = sources();
  std::lock_guard lock(s.mutex);
  if (auto it = s.byName.find(name); it != s.byName.end()) s.byName.erase(it);
}

void collectNavGeometry(Runtime& runtime, NavBuildInput& input) {
  std::map<std::string, NavGeometryCollector, std::less<>> copy;
  {
    // Copied so a source may (un)register others without deadlocking.
    Sources& s = sources();
    std::lock_guard lock(s.mutex);
    copy = s.byName;
  }
  // A source removed while this loop runs is still called from the copy, so whatever it captures
  // must outlive the loop.
  for (const auto& [name, collect] : copy) {
    const std::size_t vertices = input.vertices.size();
    const std::size_t indices = input.indices.size();
    try {
      collect(runtime, input);
    } catch (const std::exception& e) {
      logError("navigation: geometry source '{}' failed: {}", name, e.what());
      // Entered with 300 vertices, a source that appends 50 and then throws leaves 300 again.
      input.vertices.resize(vertices);
      input.indices.resize(indices);
    }
  }
}

}  // namespace engine
