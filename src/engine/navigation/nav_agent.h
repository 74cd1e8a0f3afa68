#pragma once
// An entity that walks the scene's navigation mesh. It steers with the scene's crowd and
// moves its entity's transform every frame (after updates), turning it toward where it
// walks unless rotation updates are off. Disabling it leaves the entity where it is.
#include <optional>

#include "engine/core/component.h"
#include "engine/core/type_info.h"
#include "engine/navigation/nav_crowd.h"

namespace engine {

class NavigationService;

class NavAgent : public Component {
 public:
  float speed = 3.5f;             // top speed, metres per second
  float acceleration = 8.0f;      // metres per second squared
  float angularSpeed = 120.0f;    // turning, degrees per second
  float stoppingDistance = 0.0f;  // metres short of the destination where it halts
  float radius = 0.5f;            // metres
  float height = 2.0f;            // metres
  bool updateRotation = true;     // turn the entity toward its velocity

  // Heads for the mesh point nearest `target`. False (goal unchanged) when no walkable
  // point is near it or the agent is off the mesh.
  bool setDestination(const Vec3& target);
  std::optional<Vec3> destination() const;  // as snapped to the mesh

  // A stopped agent halts at once and keeps its path; resuming walks on along it.
  bool isStopped() const { return stopped_; }
  void setStopped(bool stopped);
  void stop() { setStopped(true); }
  void resume() { setStopped(false); }
  void resetPath();
  // Jumps to the mesh point nearest `position` (entity included), at rest.
  bool warp(const Vec3& position);

  Vec3 velocity() const;           // metres per second
  float remainingDistance() const;  // metres along the path; 0 without a goal
  bool pathPending() const;
  bool hasPath() const;
  bool isOnNavMesh() const;

  void onEnable() override;
  void onDisable() override;

  static void describe(Describe<NavAgent>& d);

 private:
  friend class NavigationService;

  NavAgentParams params() const;
  NavCrowd* crowd() const;
  // Service side: placed into `crowd` (fresh mesh or bigger crowd), keeping goal and
  // stop state; then the per-frame syncs around the crowd's update.
  void attach(NavCrowd& crowd, const std::optional<Vec3>& goal);
  void beforeCrowdUpdate(NavCrowd& crowd);
  void afterCrowdUpdate(NavCrowd& crowd, float dt);

  NavigationService* service_ = nullptr;  // of this agent's runtime, found when enabled
  NavAgentId id_;
  bool attached_ = false;  // placed into the current crowd (id_ may still be invalid)
  bool stopped_ = false;
  std::optional<Vec3> pendingGoal_;  // asked for before the scene's mesh was ready
  Vec3 lastWritten_{0.0f};
  bool warnedOffMesh_ = false;
};

}  // namespace engine
