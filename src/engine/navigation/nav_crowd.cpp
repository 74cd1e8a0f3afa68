#include "engine/navigation/nav_crowd.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/navigation/nav_corridor_window.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_query_defaults.h"

namespace engine {
namespace {

constexpr float kSameTarget = 0.01f;  // metres; re-asking for the same goal keeps the path
// Steering every agent does every update; avoidance and path shortcuts are added per update.
constexpr unsigned char kSteering =
    DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_TOPO;
// Updates between two looks for a straighter line along an agent's path. Corridors move
// little in a few frames, and the look is a surface raycast per agent.
constexpr std::uint32_t kShortcutPeriod = 4;

void freeCrowd(dtCrowd* c) { dtFreeCrowd(c); }

Vec3 toVec(const float* p) { return Vec3(p[0], p[1], p[2]); }

void zeroMotion(dtCrowdAgent& ag) {
  for (float* v : {ag.vel, ag.nvel, ag.dvel, ag.disp}) std::fill(v, v + 3, 0.0f);
}

}  // namespace

NavCrowd::NavCrowd(const NavMesh& mesh, int maxAgents, float maxAgentRadius)
    : mesh_(mesh.detour()),
      crowd_(nullptr, freeCrowd),
      slots_(static_cast<std::size_t>(std::max(1, maxAgents))),
      windows_(slots_.size()),
      maxAgentRadius_(maxAgentRadius) {
  if (!mesh_ || mesh.empty()) return;
  std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd(dtAllocCrowd(), freeCrowd);
  if (!crowd || !crowd->init(static_cast<int>(slots_.size()), maxAgentRadius, mesh_.get())) {
    logError("navigation: could not set up a crowd of {} agents", slots_.size());
    return;
  }
  crowd->getEditableFilter(0)->setIncludeFlags(nav::kWalkableFlag);
  // One pass of adaptive velocity sampling (11 candidates per agent): a herd packed at its
  // goal still steers around itself; a second, finer pass doubles the sampling, the
  // largest part of the crowd's update, for no visible gain.
  dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
  avoidance.velBias = 0.5f;
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 1;
  crowd->setObstacleAvoidanceParams(0, &avoidance);
  crowd_ = std::move(crowd);
}

NavCrowd::~NavCrowd() = default;

int NavCrowd::slotOf(NavAgentId id) const {
  if (!crowd_ || id.slot < 0 || id.slot >= static_cast<int>(slots_.size())) return -1;
  const Slot& s = at(id.slot);
  return s.used && s.generation == id.generation ? id.slot : -1;
}

bool NavCrowd::contains(NavAgentId id) const { return slotOf(id) >= 0; }

void NavCrowd::applyParams(int slot) {
  const Slot& s = at(slot);
  dtCrowdAgentParams p{};
  p.radius = std::clamp(s.params.radius, 0.0f, maxAgentRadius_);
  p.height = std::max(s.params.height, 0.01f);
  p.maxAcceleration = std::max(s.params.acceleration, 0.0f);
  // Stopping and braking use a zero top speed so the path corridor survives.
  p.maxSpeed = s.stopped || s.holding ? 0.0f : std::max(s.params.speed, 0.0f);
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = kSteering | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  crowd_->updateAgentParameters(slot, &p);
}

NavAgentId NavCrowd::addAgent(const Vec3& position, const NavAgentParams& params) {
  if (!crowd_) return {};
  dtCrowdAgentParams p{};
  p.radius = std::clamp(params.radius, 0.0f, maxAgentRadius_);
  p.height = std::max(params.height, 0.01f);
  const int slot = crowd_->addAgent(&position.x, &p);
  if (slot < 0) {
    logError("navigation: crowd is full ({} agents)", slots_.size());
    return {};
  }
  Slot& s = at(slot);
  const std::uint32_t generation = s.generation + 1;
  s = Slot{};
  s.generation = generation;
  s.used = true;
  s.params = params;
  applyParams(slot);
  ++agentCount_;
  return {slot, generation};
}

void NavCrowd::removeAgent(NavAgentId id) {
  const int slot = slotOf(id);
  if (slot < 0) return;
  crowd_->removeAgent(slot);
  windows_[static_cast<std::size_t>(slot)].clear();
  at(slot).used = false;
  --agentCount_;
}

void NavCrowd::setParams(NavAgentId id, const NavAgentParams& params) {
  const int slot = slotOf(id);
  if (slot < 0) return;
  Slot& s = at(slot);
  if (s.params == params) return;
  s.params = params;
  applyParams(slot);
}

NavAgentParams NavCrowd::params(NavAgentId id) const {
  const int slot = slotOf(id);
  return slot < 0 ? NavAgentParams{} : at(slot).params;
}

void NavCrowd::requestPath(int slot) {
  const Slot& s = at(slot);
  const dtNavMeshQuery* query = crowd_->getNavMeshQuery();
  dtPolyRef ref = 0;
  Vec3 onMesh(0.0f);
  query->findNearestPoly(&s.destination.x, &nav::kSnapHalfExtents.x, crowd_->getFilter(0), &ref,
                         &onMesh.x);
  if (ref) requestMoveTarget(slot, ref, onMesh);
}

void NavCrowd::requestMoveTarget(int slot, unsigned int ref, const Vec3& onMesh) {
  windows_[static_cast<std::size_t>(slot)].clear();
  crowd_->requestMoveTarget(slot, ref, &onMesh.x);
}

void NavCrowd::resetMoveTarget(int slot) {
  windows_[static_cast<std::size_t>(slot)].clear();
  crowd_->resetMoveTarget(slot);
}

bool NavCrowd::setDestination(NavAgentId id, const Vec3& target) {
  const int slot = slotOf(id);
  if (slot < 0) return false;
  Slot& s = at(slot);
  const unsigned char state = crowd_->getAgent(slot)->targetState;
  const bool planned = state != DT_CROWDAGENT_TARGET_NONE && state != DT_CROWDAGENT_TARGET_FAILED;
  // Goals re-sent every frame must not restart planning every frame. The very point asked
  // for last time snaps to the same place on this crowd's mesh, so it needs no search.
  if (s.hasDestination && planned && target == s.asked) return true;
  dtPolyRef ref = 0;
  Vec3 onMesh(0.0f);
  crowd_->getNavMeshQuery()->findNearestPoly(&target.x, &nav::kSnapHalfExtents.x,
                                             crowd_->getFilter(0), &ref, &onMesh.x);
  if (!ref) return false;
  if (s.hasDestination && planned && glm::distance(s.destination, onMesh) < kSameTarget) {
    s.asked = target;
    return true;
  }
  s.hasDestination = true;
  s.destination = onMesh;
  s.asked = target;
  if (s.holding) {
    s.holding = false;
    applyParams(slot);
  }
  requestMoveTarget(slot, ref, onMesh);
  return true;
}

std::optional<Vec3> NavCrowd::destination(NavAgentId id) const {
  const int slot = slotOf(id);
  if (slot < 0 || !at(slot).hasDestination) return std::nullopt;
  return at(slot).destination;
}

void NavCrowd::setStopped(NavAgentId id, bool stopped) {
  const int slot = slotOf(id);
  if (slot < 0) return;
  Slot& s = at(slot);
  if (s.stopped == stopped) return;
  s.stopped = stopped;
  applyParams(slot);
  if (stopped) {
    zeroMotion(*crowd_->getEditableAgent(slot));
  }
}

bool NavCrowd::isStopped(NavAgentId id) const {
  const int slot = slotOf(id);
  return slot >= 0 && at(slot).stopped;
}

void NavCrowd::resetPath(NavAgentId id) {
  const int slot = slotOf(id);
  if (slot < 0) return;
  Slot& s = at(slot);
  s.hasDestination = false;
  if (s.holding) {
    s.holding = false;
    applyParams(slot);
  }
  resetMoveTarget(slot);
}

bool NavCrowd::warp(NavAgentId id, const Vec3& position) {
  const int slot = slotOf(id);
  if (slot < 0) return false;
  dtPolyRef ref = 0;
  Vec3 onMesh(0.0f);
  crowd_->getNavMeshQuery()->findNearestPoly(&position.x, crowd_->getQueryHalfExtents(),
                                             crowd_->getFilter(0), &ref, &onMesh.x);
  if (!ref) return false;
  // Detour has no warp: reset the agent in place the way adding it would.
  dtCrowdAgent* ag = crowd_->getEditableAgent(slot);
  windows_[static_cast<std::size_t>(slot)].clear();
  ag->corridor.reset(ref, &onMesh.x);
  ag->boundary.reset();
  ag->partial = false;
  ag->topologyOptTime = 0;
  ag->targetReplanTime = 0;
  ag->nneis = 0;
  ag->ncorners = 0;
  std::copy(&onMesh.x, &onMesh.x + 3, ag->npos);
  zeroMotion(*ag);
  ag->state = DT_CROWDAGENT_STATE_WALKING;
  ag->targetState = DT_CROWDAGENT_TARGET_NONE;
  if (at(slot).hasDestination) requestPath(slot);
  return true;
}

Vec3 NavCrowd::position(NavAgentId id) const {
  const int slot = slotOf(id);
  return slot < 0 ? Vec3(0.0f) : toVec(crowd_->getAgent(slot)->npos);
}

Vec3 NavCrowd::velocity(NavAgentId id) const {
  const int slot = slotOf(id);
  return slot < 0 ? Vec3(0.0f) : toVec(crowd_->getAgent(slot)->vel);
}

float NavCrowd::remainingAlongPath(int slot) const {
  const dtCrowdAgent* ag = crowd_->getAgent(slot);
  const Slot& s = at(slot);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0) {
    return glm::distance(toVec(ag->npos), s.destination);
  }
  float sum = 0;
  Vec3 at = toVec(ag->npos);
  for (int i = 0; i < ag->ncorners; ++i) {
    const Vec3 corner = toVec(&ag->cornerVerts[3 * i]);
    sum += glm::distance(at, corner);
    at = corner;
  }
  // The crowd looks only a few corners ahead (and a window's end is not the goal); beyond
  // them count the straight line.
  if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) ||
      windows_[static_cast<std::size_t>(slot)].active()) {
    sum += glm::distance(at, s.destination);
  }
  return sum;
}

float NavCrowd::remainingDistance(NavAgentId id) const {
  const int slot = slotOf(id);
  if (slot < 0 || !at(slot).hasDestination) return 0.0f;
  return remainingAlongPath(slot);
}

bool NavCrowd::pathPending(NavAgentId id) const {
  const int slot = slotOf(id);
  if (slot < 0) return false;
  const unsigned char state = crowd_->getAgent(slot)->targetState;
  return state == DT_CROWDAGENT_TARGET_REQUESTING ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavCrowd::hasPath(NavAgentId id) const {
  const int slot = slotOf(id);
  return slot >= 0 && at(slot).hasDestination &&
         crowd_->getAgent(slot)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavCrowd::isOnMesh(NavAgentId id) const {
  const int slot = slotOf(id);
  return slot >= 0 && crowd_->getAgent(slot)->state != DT_CROWDAGENT_STATE_INVALID;
}

void NavCrowd::update(float dt) {
  if (!crowd_ || !(dt > 0)) return;
  ++updates_;
  for (int i = 0; i < static_cast<int>(slots_.size()); ++i) {
    Slot& s = at(i);
    if (!s.used || s.stopped) continue;
    dtCrowdAgent* ag = crowd_->getEditableAgent(i);
    nav::CorridorWindow& window = windows_[static_cast<std::size_t>(i)];
    // Judged on the corners of the last update, found with the window as it was then (the
    // distance left then runs on past the window's end).
    bool hold = false;
    if (s.hasDestination && s.params.stoppingDistance > 0 &&
        ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners > 0 &&
        (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
      hold = remainingAlongPath(i) <= s.params.stoppingDistance;
    }
    if (hold != s.holding) {
      s.holding = hold;
      applyParams(i);
    }
    const bool following = s.hasDestination && ag->state == DT_CROWDAGENT_STATE_WALKING &&
                           ag->targetState == DT_CROWDAGENT_TARGET_VALID;
    if (window.active() && !following) {
      // The crowd replanned by itself, toward the window's end: ask for the goal again.
      window.clear();
      if (s.hasDestination && ag->state == DT_CROWDAGENT_STATE_WALKING) requestPath(i);
    } else if (following && !s.holding) {
      window.update(*ag, *crowd_->getNavMeshQuery(), s.params.stoppingDistance, dt, updates_);
    }
    // Velocity sampling only matters with something to steer around: the agents and walls
    // the crowd found near it last update. Shortcut looks are spread over the agents.
    unsigned char flags = kSteering;
    if (ag->nneis > 0 || ag->boundary.getSegmentCount() > 0) flags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    if ((updates_ + static_cast<std::uint32_t>(i)) % kShortcutPeriod == 0) {
      flags |= DT_CROWD_OPTIMIZE_VIS;
    }
    ag->params.updateFlags = flags;
  }
  crowd_->update(dt, nullptr);
}

}  // namespace engine
