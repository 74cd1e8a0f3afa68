/*
 * Turns the scene component's fields into the plain NavBuildSettings a mesh build takes and
 * registers the same fields by name; a new setting has to be added to both functions.
 */
#include "engine/navigation/nav_mesh_build_settings.h"

namespace engine {

// Values pass through unchecked; planTiles rejects any that are out of range.
NavBuildSettings NavMeshBuildSettings::settings() const {
  NavBuildSettings s;
  s.agentRadius = agentRadius;
  s.agentHeight = agentHeight;
  s.agentMaxClimb = agentMaxClimb;
  s.agentMaxSlope = agentMaxSlope;
  s.cellSize = cellSize;
  s.cellHeight = cellHeight;
  s.tileSize = tileSize;
  return s;
}

void NavMeshBuildSettings::describe(Describe<NavMeshBuildSettings>& d) {
  d.field("agentRadius", &NavMeshBuildSettings::agentRadius)
      .field("agentHeight", &NavMeshBuildSettings::agentHeight)
      .field("agentMaxClimb", &NavMeshBuildSettings::agentMaxClimb)
      .field("agentMaxSlope", &NavMeshBuildSettings::agentMaxSlope)
      .field("cellSize", &NavMeshBuildSettings::cellSize)
      .field("cellHeight", &NavMeshBuildSettings::cellHeight)
      .field("tileSize", &NavMeshBuildSettings::tileSize);
}

}  // namespace engine
