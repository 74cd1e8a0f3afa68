#include "engine/navigation/nav_agent.h"

#include <cmath>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/navigation/navigation_service.h"

namespace engine {
namespace {

// Farther than this from where the agent last put its entity, and someone else moved it.
constexpr float kMovedElsewhere = 1e-3f;  // metres
// Slower than this and there is no direction worth turning to.
constexpr float kTurnSpeed = 0.1f;  // metres per second

}  // namespace

NavAgentParams NavAgent::params() const {
  return {radius, height, speed, acceleration, stoppingDistance};
}

NavCrowd* NavAgent::crowd() const {
  if (!id_ || !service_) return nullptr;
  NavCrowd* c = service_->crowd();
  return c && c->contains(id_) ? c : nullptr;
}

bool NavAgent::setDestination(const Vec3& target) {
  if (NavCrowd* c = crowd()) {
    c->setParams(id_, params());
    if (c->setDestination(id_, target)) return true;
    if (!c->isOnMesh(id_) && !warnedOffMesh_) {
      warnedOffMesh_ = true;
      logWarning("navigation: {} is not on the navigation mesh; it cannot take a destination",
                 describeSelf());
    }
    return false;
  }
  if (!isActiveAndEnabled() || id_ || attached_) return false;
  // The scene's mesh is not built yet: the goal is taken once the agent is placed.
  pendingGoal_ = target;
  return true;
}

std::optional<Vec3> NavAgent::destination() const {
  if (NavCrowd* c = crowd()) return c->destination(id_);
  return pendingGoal_;
}

void NavAgent::setStopped(bool stopped) {
  stopped_ = stopped;
  if (NavCrowd* c = crowd()) c->setStopped(id_, stopped);
}

void NavAgent::resetPath() {
  pendingGoal_.reset();
  if (NavCrowd* c = crowd()) c->resetPath(id_);
}

bool NavAgent::warp(const Vec3& position) {
  if (NavCrowd* c = crowd()) {
    if (!c->warp(id_, position)) return false;
    transform().setPosition(c->position(id_));
    lastWritten_ = transform().position();
    return true;
  }
  if (!isActiveAndEnabled() || attached_) return false;
  transform().setPosition(position);  // placed from here once the mesh is ready
  return true;
}

Vec3 NavAgent::velocity() const {
  NavCrowd* c = crowd();
  return c ? c->velocity(id_) : Vec3(0.0f);
}

float NavAgent::remainingDistance() const {
  NavCrowd* c = crowd();
  return c ? c->remainingDistance(id_) : 0.0f;
}

bool NavAgent::pathPending() const {
  NavCrowd* c = crowd();
  return c ? c->pathPending(id_) : pendingGoal_.has_value();
}

bool NavAgent::hasPath() const {
  NavCrowd* c = crowd();
  return c && c->hasPath(id_);
}

bool NavAgent::isOnNavMesh() const {
  NavCrowd* c = crowd();
  return c && c->isOnMesh(id_);
}

void NavAgent::onEnable() {
  // Services outlive every entity of their runtime, so the pointer stays good.
  service_ = &runtime().service<NavigationService>();
  service_->addAgent(*this);
}

void NavAgent::onDisable() {
  if (auto* service = runtime().findService<NavigationService>()) service->removeAgent(*this);
}

void NavAgent::attach(NavCrowd& crowd, const std::optional<Vec3>& goal) {
  attached_ = true;
  lastWritten_ = transform().position();
  id_ = crowd.addAgent(lastWritten_, params());
  const std::optional<Vec3> target = goal ? goal : pendingGoal_;
  pendingGoal_.reset();
  if (!id_) return;
  crowd.setStopped(id_, stopped_);
  if (!crowd.isOnMesh(id_)) {
    warnedOffMesh_ = true;
    logWarning("navigation: {} at ({:.1f}, {:.1f}, {:.1f}) is not on the navigation mesh",
               describeSelf(), lastWritten_.x, lastWritten_.y, lastWritten_.z);
    return;
  }
  warnedOffMesh_ = false;
  if (target) crowd.setDestination(id_, *target);
}

void NavAgent::beforeCrowdUpdate(NavCrowd& crowd) {
  if (!id_) return;
  crowd.setParams(id_, params());
  // The stop flag may have been written through reflection (scripts, inspector).
  if (crowd.isStopped(id_) != stopped_) crowd.setStopped(id_, stopped_);
  const Vec3 at = transform().position();
  // The mesh lies within a cell height or so of the ground it was built from; a body set
  // onto the drawn ground after the agent placed it (within half its height) walks on.
  const Vec3 off = at - lastWritten_;
  if (std::hypot(off.x, off.z) > kMovedElsewhere || std::abs(off.y) > height * 0.5f) {
    crowd.warp(id_, at);
    lastWritten_ = at;
  }
}

void NavAgent::afterCrowdUpdate(NavCrowd& crowd, float dt) {
  if (!id_ || !crowd.isOnMesh(id_)) return;
  Transform& t = transform();
  t.setPosition(crowd.position(id_));
  lastWritten_ = t.position();
  if (!updateRotation) return;
  const Vec3 v = crowd.velocity(id_);
  const Vec3 flat(v.x, 0.0f, v.z);
  if (glm::length(flat) < kTurnSpeed) return;
  t.setRotation(rotateTowards(t.rotation(), lookRotation(flat), angularSpeed * dt));
}

void NavAgent::describe(Describe<NavAgent>& d) {
  d.field("speed", &NavAgent::speed)
      .field("acceleration", &NavAgent::acceleration)
      .field("angularSpeed", &NavAgent::angularSpeed)
      .field("stoppingDistance", &NavAgent::stoppingDistance)
      .field("radius", &NavAgent::radius)
      .field("height", &NavAgent::height)
      .field("updateRotation", &NavAgent::updateRotation)
      .field("isStopped", &NavAgent::stopped_)
      .method("setDestination", &NavAgent::setDestination)
      .method("stop", &NavAgent::stop)
      .method("resume", &NavAgent::resume)
      .method("resetPath", &NavAgent::resetPath)
      .method("warp", &NavAgent::warp);
}

}  // namespace engine
