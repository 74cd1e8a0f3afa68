#pragma once
// Scene-wide navigation settings: the agent shape the scene's mesh is carved for and the
// voxel resolution. The first active one in a scene wins; without one, defaults apply.
#include "engine/core/component.h"
#include "engine/core/type_info.h"
#include "engine/navigation/nav_build_input.h"

namespace engine {

class NavMeshBuildSettings : public Component {
 public:
  // Units and meaning as in NavBuildSettings.
  float agentRadius = NavBuildSettings{}.agentRadius;
  float agentHeight = NavBuildSettings{}.agentHeight;
  float agentMaxClimb = NavBuildSettings{}.agentMaxClimb;
  float agentMaxSlope = NavBuildSettings{}.agentMaxSlope;
  float cellSize = NavBuildSettings{}.cellSize;
  float cellHeight = NavBuildSettings{}.cellHeight;
  int tileSize = NavBuildSettings{}.tileSize;

  NavBuildSettings settings() const;

  static void describe(Describe<NavMeshBuildSettings>& d);
};

}  // namespace engine
