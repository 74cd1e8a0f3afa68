#pragma once
// Who contributes navigation-static triangles when a scene's mesh is built. Besides the
// NavStatic components, any module can register a source: physics adds its colliders
// marked navigation-static, terrain its height fields. Sources append world-space
// triangles in the world winding (see nav_build_input.h helpers).
#include <functional>
#include <string>
#include <string_view>

#include "engine/navigation/nav_build_input.h"

namespace engine {

class Runtime;

using NavGeometryCollector = std::function<void(Runtime& runtime, NavBuildInput& input)>;

// Adds the source, or replaces the one of the same name (registration may repeat).
void setNavGeometrySource(std::string name, NavGeometryCollector collect);
void removeNavGeometrySource(std::string_view name);

// Runs every registered source in name order; a source that throws is logged, skipped,
// and its partial triangles are dropped.
void collectNavGeometry(Runtime& runtime, NavBuildInput& input);

}  // namespace engine
