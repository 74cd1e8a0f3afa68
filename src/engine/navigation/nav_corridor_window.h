#pragma once
// Shows the crowd only the near part of a long path. The crowd walks an agent's whole
// corridor every update to find the next corners, so a goal 150 m away costs every frame
// for polygons the agent reaches only seconds later. A window keeps the polygons up to a
// point on the shortest line to the goal and holds back the rest: just past the second of
// the corners the crowd steers by, or, on a straight run, farther ahead than the crowd's
// shortcut ray reaches. The shortest way to such a point turns at the same corners as the
// shortest way to the goal, so the agent steers as it would with the whole path; the
// window moves on before the update in which a corner is passed or when the end comes
// near, and the crowd's topology looks, which replan toward the corridor's goal, see the
// whole path.
#include <cstdint>
#include <optional>
#include <vector>

#include <DetourNavMesh.h>

#include "engine/math/math.h"

struct dtCrowdAgent;
class dtNavMeshQuery;

namespace engine::nav {

class CorridorWindow {
 public:
  // True while part of the agent's path is held back.
  bool active() const { return !hidden_.empty(); }
  // Forgets the held-back part: the agent's corridor is about to be replaced.
  void clear() { hidden_.clear(); }

  // Before a crowd update of `dt` seconds, for an agent walking a valid path: opens, moves
  // on or closes the window. `keepClear` metres before the goal the whole path is shown
  // (the agent may brake there). `update` counts crowd updates, to space out looks.
  void update(dtCrowdAgent& agent, const dtNavMeshQuery& query, float keepClear, float dt,
              std::uint32_t update);

 private:
  struct End {
    Vec3 point;      // on the whole path's shortest line
    int searchFrom;  // path index where the polygon holding it is looked for
    int corners;     // the crowd then finds this many, the end included
  };

  // Judged before an update of `dt` seconds on the corners the crowd found last update.
  bool needsMoving(const dtCrowdAgent& agent, const dtNavMeshQuery& query, float dt) const;
  bool mayPassCorner(const dtCrowdAgent& agent, float dt) const;
  // The whole path back into the corridor, the crowd's own goal restored.
  void putBack(dtCrowdAgent& agent);
  // Puts the whole path back into the corridor, then shows a window of it if one fits.
  void reshape(dtCrowdAgent& agent, const dtNavMeshQuery& query, float keepClear);
  // Where the window ends, given the whole path in the corridor; nullopt: show it all.
  std::optional<End> chooseEnd(const dtCrowdAgent& agent, const dtNavMeshQuery& query,
                               float keepClear) const;

  std::vector<dtPolyRef> hidden_;  // the path's polygons after the window, in order
  // The crowd's own goal while the window stands in for it: its polygon, its point and
  // the path's end point (nearer than the goal when the goal is out of reach).
  dtPolyRef goalRef_ = 0;
  Vec3 goal_{0.0f};
  Vec3 pathEnd_{0.0f};
  Vec3 windowEnd_{0.0f};
  int shownCorners_ = 0;
  std::uint32_t nextLook_ = 0;
};

}  // namespace engine::nav
