#include "engine/navigation/nav_corridor_window.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

namespace engine::nav {
namespace {

// Shorter paths cost the crowd little; windows are opened on longer ones only.
constexpr int kLongPath = 6;  // polygons
// The crowd's corridors hold this many polygons (fixed when Detour sets a crowd up).
constexpr std::size_t kCrowdMaxPath = 256;
// Beyond the crowd's shortcut look (a surface ray of the agent's path optimisation range
// toward its second corner), so that look never meets the window's end.
constexpr float kPastShortcutLook = 1.0f;  // metres
// Past the second corner the window ends at most this far along the path.
constexpr float kPastCorner = 2.0f;  // metres
// The crowd drops corners closer than this to the agent (Detour's own figure).
constexpr float kAtAgent = 0.01f;  // metres
// Added to what an agent walks in two updates when asking whether it may pass a corner.
constexpr float kNearLine = 0.1f;  // metres
// A window end is looked for on a polygon's surface within this height.
constexpr float kSurfaceReach = 2.0f;  // metres
// Seconds between two topology looks of one agent (Detour's own interval).
constexpr float kTopologyLookPeriod = 0.5f;
// Updates until another look when a path offered no window (one or two corners left).
constexpr std::uint32_t kLookAgain = 30;

Vec3 toVec(const float* p) { return Vec3(p[0], p[1], p[2]); }

float flatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// On a straight run the window's end stays at least this far ahead; it opens twice as far.
float reach(const dtCrowdAgent& agent) {
  return agent.params.pathOptimizationRange + kPastShortcutLook;
}

// The crowd's own look along the agent's corridor toward `target`: four points, of which
// those at the agent (the first always is) are dropped, as the crowd drops them.
struct Corners {
  static constexpr int kPoints = 4;
  float points[kPoints * 3];
  unsigned char flags[kPoints];
  dtPolyRef refs[kPoints];
  int first = 0;  // the first point kept
  int count = 0;  // points kept

  Vec3 at(int i) const { return toVec(&points[3 * (first + i)]); }
  bool isGoal(int i) const { return (flags[first + i] & DT_STRAIGHTPATH_END) != 0; }
  // The polygon the path enters at corner `i`.
  dtPolyRef leadsInto(int i) const { return refs[first + i]; }
};

Corners lookAlong(const dtCrowdAgent& agent, const dtNavMeshQuery& query, const float* target) {
  Corners c;
  const dtPathCorridor& corridor = agent.corridor;
  int found = 0;
  query.findStraightPath(corridor.getPos(), target, corridor.getPath(), corridor.getPathCount(),
                         c.points, c.flags, c.refs, &found, Corners::kPoints);
  const Vec3 pos = toVec(corridor.getPos());
  while (c.first < found && flatDistance(pos, toVec(&c.points[3 * c.first])) < kAtAgent) {
    ++c.first;
  }
  c.count = found - c.first;
  return c;
}

// Index of the first polygon of `path`, from `from` on, whose surface holds `point`
// (its height written back), or -1.
int polygonHolding(const dtNavMeshQuery& query, const std::vector<dtPolyRef>& path, int from,
                   Vec3& point) {
  for (int i = std::max(from, 0); i < static_cast<int>(path.size()); ++i) {
    float height = 0;
    if (dtStatusSucceed(query.getPolyHeight(path[static_cast<std::size_t>(i)], &point.x, &height)) &&
        std::abs(height - point.y) < kSurfaceReach) {
      point.y = height;
      return i;
    }
  }
  return -1;
}

}  // namespace

bool CorridorWindow::needsMoving(const dtCrowdAgent& agent, const dtNavMeshQuery& query,
                                 float dt) const {
  const int n = agent.ncorners;
  if (n == 0) return true;
  if (!(agent.cornerFlags[n - 1] & DT_STRAIGHTPATH_END)) return false;
  // A corner passed: the end is now one of the corners the crowd steers by.
  if (n < shownCorners_) return true;
  if (n == 1) return flatDistance(toVec(agent.npos), windowEnd_) < reach(agent);
  // About to pass one: would this update's look already find the end that early?
  if (!mayPassCorner(agent, dt)) return false;
  const Corners c = lookAlong(agent, query, agent.corridor.getTarget());
  return c.count > 0 && c.count < shownCorners_ && c.isGoal(c.count - 1);
}

bool CorridorWindow::mayPassCorner(const dtCrowdAgent& agent, float dt) const {
  // The first corner drops out once the agent crosses the line through it and the next;
  // until then the agent is farther from that line than it walks in an update or two.
  const Vec3 c0 = toVec(&agent.cornerVerts[0]), c1 = toVec(&agent.cornerVerts[3]);
  const Vec3 at = toVec(agent.npos);
  const float across = (c1.x - c0.x) * (at.z - c0.z) - (c1.z - c0.z) * (at.x - c0.x);
  const float margin = 2 * agent.params.maxSpeed * dt + kNearLine;
  return std::abs(across) < margin * std::max(flatDistance(c0, c1), kAtAgent);
}

std::optional<CorridorWindow::End> CorridorWindow::chooseEnd(const dtCrowdAgent& agent,
                                                             const dtNavMeshQuery& query,
                                                             float keepClear) const {
  const Corners c = lookAlong(agent, query, &pathEnd_.x);
  const dtPathCorridor& corridor = agent.corridor;
  const Vec3 at = toVec(corridor.getPos());
  // Where on the path lies the polygon the path enters at corner `i` (the end is looked
  // for from there on).
  const auto pathIndex = [&](int i) {
    const dtPolyRef* path = corridor.getPath();
    const int length = corridor.getPathCount();
    const int found = static_cast<int>(std::find(path, path + length, c.leadsInto(i)) - path);
    return found < length ? found : 0;
  };
  if (c.count >= 3) {
    const Vec3 c0 = c.at(0), c1 = c.at(1), c2 = c.at(2);
    if (c.isGoal(2) && glm::distance(at, c0) + glm::distance(c0, c1) + glm::distance(c1, c2) <=
                           keepClear + kPastCorner) {
      return std::nullopt;
    }
    // Just past the second corner, on the way to the third.
    const float leg = glm::distance(c1, c2);
    return End{c1 + (c2 - c1) * std::min(0.5f, kPastCorner / std::max(leg, kAtAgent)),
               pathIndex(1), 3};
  }
  const float ahead = 2 * reach(agent);
  if (c.count == 1 && c.isGoal(0)) {
    const float away = flatDistance(at, c.at(0));
    if (away <= ahead + std::max(0.5f * ahead, keepClear)) return std::nullopt;
    return End{at + (c.at(0) - at) * (ahead / away), 0, 1};
  }
  return std::nullopt;  // one corner before the goal: the goal itself is the second
}

void CorridorWindow::putBack(dtCrowdAgent& agent) {
  dtPathCorridor& corridor = agent.corridor;
  const auto shown = static_cast<std::size_t>(corridor.getPathCount());
  // Shortcuts may have lengthened the window; past what a corridor holds the path is cut,
  // and the crowd replans the rest on its own once it nears the cut.
  hidden_.resize(std::min(hidden_.size(), kCrowdMaxPath - std::min(shown, kCrowdMaxPath)));
  // What the crowd walked of the window, then the rest.
  hidden_.insert(hidden_.begin(), corridor.getPath(), corridor.getPath() + shown);
  corridor.setCorridor(&pathEnd_.x, hidden_.data(), static_cast<int>(hidden_.size()));
  agent.targetRef = goalRef_;
  std::copy(&goal_.x, &goal_.x + 3, agent.targetPos);
  hidden_.clear();
}

void CorridorWindow::reshape(dtCrowdAgent& agent, const dtNavMeshQuery& query, float keepClear) {
  dtPathCorridor& corridor = agent.corridor;
  if (active()) {
    putBack(agent);
  } else {
    goalRef_ = agent.targetRef;
    goal_ = toVec(agent.targetPos);
    pathEnd_ = toVec(corridor.getTarget());
  }
  const int length = corridor.getPathCount();
  if (length < kLongPath) return;
  const std::optional<End> end = chooseEnd(agent, query, keepClear);
  if (!end) return;
  hidden_.assign(corridor.getPath(), corridor.getPath() + length);
  Vec3 point = end->point;
  const int last = polygonHolding(query, hidden_, end->searchFrom, point);
  if (last < 0 || last + 1 >= length) {
    hidden_.clear();  // the whole path stays shown
    return;
  }
  corridor.setCorridor(&point.x, hidden_.data(), last + 1);
  hidden_.erase(hidden_.begin(), hidden_.begin() + last + 1);
  // The crowd replans when its goal is not the corridor's last polygon; the window's end
  // stands in for the goal.
  agent.targetRef = corridor.getLastPoly();
  std::copy(&point.x, &point.x + 3, agent.targetPos);
  windowEnd_ = point;
  shownCorners_ = end->corners;
}

void CorridorWindow::update(dtCrowdAgent& agent, const dtNavMeshQuery& query, float keepClear,
                            float dt, std::uint32_t update) {
  // The crowd's topology look replans toward the corridor's goal: this update it sees the
  // whole path, as it would without a window.
  if (agent.topologyOptTime + dt >= kTopologyLookPeriod) {
    if (active()) putBack(agent);
    nextLook_ = update + 1;
    return;
  }
  if (active()) {
    if (needsMoving(agent, query, dt)) reshape(agent, query, keepClear);
    if (!active()) nextLook_ = update + kLookAgain;
    return;
  }
  if (agent.corridor.getPathCount() < kLongPath || update < nextLook_) return;
  reshape(agent, query, keepClear);
  if (!active()) nextLook_ = update + kLookAgain;
}

}  // namespace engine::nav
