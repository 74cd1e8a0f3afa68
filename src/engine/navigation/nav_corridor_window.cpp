#include "engine/navigation/nav_corridor_window.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <optional>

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
// A window end is looked for on a polygon's surface within this height.
constexpr float kSurfaceReach = 2.0f;  // metres
// Updates until another look when a path offered no window (one or two corners left).
constexpr std::uint32_t kLookAgain = 30;

Vec3 toVec(const float* p) { return Vec3(p[0], p[1], p[2]); }

// On a straight run the window's end stays at least this far ahead: it opens twice as far.
float reach(const dtCrowdAgent& agent) {
  return agent.params.pathOptimizationRange + kPastShortcutLook;
}

float flatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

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

bool CorridorWindow::needsMoving(const dtCrowdAgent& agent) const {
  const int n = agent.ncorners;
  if (n == 0) return true;
  // Corners found before the window's end are corners of the whole path.
  if (!(agent.cornerFlags[n - 1] & DT_STRAIGHTPATH_END)) return false;
  // A corner passed: the end would soon bend the steering as a corner of the path would.
  if (n < shownCorners_) return true;
  return n == 1 && flatDistance(toVec(agent.npos), windowEnd_) < reach(agent);
}

std::optional<CorridorWindow::End> CorridorWindow::chooseEnd(const dtCrowdAgent& agent,
                                                             const dtNavMeshQuery& query,
                                                             float keepClear) const {
  // The crowd's own look: four points, the first of which is the agent itself.
  constexpr int kPoints = 4;
  float points[kPoints * 3];
  unsigned char flags[kPoints];
  dtPolyRef refs[kPoints];
  int count = 0;
  const dtPathCorridor& corridor = agent.corridor;
  const dtPolyRef* path = corridor.getPath();
  const int length = corridor.getPathCount();
  query.findStraightPath(corridor.getPos(), &pathEnd_.x, path, length, points, flags, refs,
                         &count, kPoints);
  const Vec3 at = toVec(corridor.getPos());
  int first = 0;
  while (first < count && flatDistance(at, toVec(&points[3 * first])) < kAtAgent) ++first;
  const int corners = count - first;
  const auto corner = [&](int i) { return toVec(&points[3 * (first + i)]); };
  const auto isGoal = [&](int i) { return (flags[first + i] & DT_STRAIGHTPATH_END) != 0; };
  // Where on the path the polygon a corner leads into lies (the end is looked for from there).
  const auto pathIndex = [&](int i) {
    const int found = static_cast<int>(std::find(path, path + length, refs[first + i]) - path);
    return found < length ? found : 0;
  };
  const float ahead = 2 * reach(agent);
  const auto farFromGoal = [&](const Vec3& from, const Vec3& goal) {
    return flatDistance(from, goal) > ahead + std::max(0.5f * ahead, keepClear);
  };

  if (corners >= 3) {
    const Vec3 c0 = corner(0), c1 = corner(1), c2 = corner(2);
    if (isGoal(2) && glm::distance(at, c0) + glm::distance(c0, c1) + glm::distance(c1, c2) <=
                         keepClear + kPastCorner) {
      return std::nullopt;
    }
    // Just past the second corner, on the way to the third.
    const float leg = glm::distance(c1, c2);
    return End{c1 + (c2 - c1) * std::min(0.5f, kPastCorner / std::max(leg, kAtAgent)),
               pathIndex(1), 3};
  }
  if (corners == 1 && isGoal(0) && farFromGoal(at, corner(0))) {
    const Vec3 goal = corner(0);
    return End{at + (goal - at) * (ahead / flatDistance(at, goal)), 0, 1};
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

void CorridorWindow::showWhole(dtCrowdAgent& agent, std::uint32_t update) {
  if (!active()) return;
  putBack(agent);
  nextLook_ = update + 1;
}

void CorridorWindow::update(dtCrowdAgent& agent, const dtNavMeshQuery& query, float keepClear,
                            std::uint32_t update) {
  if (active()) {
    if (needsMoving(agent)) reshape(agent, query, keepClear);
    if (!active()) nextLook_ = update + kLookAgain;
    return;
  }
  if (agent.corridor.getPathCount() < kLongPath || update < nextLook_) return;
  reshape(agent, query, keepClear);
  if (!active()) nextLook_ = update + kLookAgain;
}

}  // namespace engine::nav
