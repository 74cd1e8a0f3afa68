#pragma once
// Builds the entities of compiled scene data in a runtime. The scene manager calls this when
// it loads a scene or instantiates a template; the compile itself (scene_data.h) knows no
// runtime.
#include <vector>

#include "engine/core/scene_data.h"

namespace engine {

class Entity;
class Runtime;
class Transform;

// Creates the entities of `data` detached (no hooks yet); returns the roots in order.
// References are resolved within the data.
std::vector<Entity*> buildEntities(Runtime& runtime, const SceneData& data,
                                   Transform* parent = nullptr);

}  // namespace engine
