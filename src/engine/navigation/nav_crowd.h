#pragma once
// Steered agents walking a navigation mesh: paths, local avoidance and arrival, driven
// by one update per frame. Agents are addressed by generation-checked ids, so an id of a
// removed agent is simply not found.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/math.h"

class dtCrowd;
class dtNavMesh;

namespace engine {
namespace nav {
class CorridorWindow;
}

class NavMesh;

struct NavAgentParams {
  float radius = 0.5f;            // metres
  float height = 2.0f;            // metres
  float speed = 3.5f;             // top speed, metres per second
  float acceleration = 8.0f;      // metres per second squared
  float stoppingDistance = 0.0f;  // metres; the agent brakes this close to its goal

  bool operator==(const NavAgentParams&) const = default;
};

struct NavAgentId {
  std::int32_t slot = -1;
  std::uint32_t generation = 0;

  explicit operator bool() const { return slot >= 0; }
  bool operator==(const NavAgentId&) const = default;
};

class NavCrowd {
 public:
  // Walks `mesh` as it is now; a later rebuild of the mesh does not reach this crowd.
  // Agent radii are capped at `maxAgentRadius`.
  explicit NavCrowd(const NavMesh& mesh, int maxAgents = 256, float maxAgentRadius = 2.0f);
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  // False when the mesh was empty: every agent request then fails.
  bool valid() const { return crowd_ != nullptr; }

  // A new agent at `position`, snapped to the mesh nearby. Invalid id (logged) when the
  // crowd is full or has no mesh. An agent too far from the mesh exists but stays put
  // (isOnMesh false) until warped onto it.
  NavAgentId addAgent(const Vec3& position, const NavAgentParams& params);
  void removeAgent(NavAgentId id);
  bool contains(NavAgentId id) const;
  int agentCount() const { return agentCount_; }

  void setParams(NavAgentId id, const NavAgentParams& params);
  NavAgentParams params(NavAgentId id) const;

  // Starts a path to the mesh point nearest `target`. False (old goal kept) when no
  // walkable point lies near it.
  bool setDestination(NavAgentId id, const Vec3& target);
  std::optional<Vec3> destination(NavAgentId id) const;  // as snapped to the mesh
  // A stopped agent halts at once and keeps its path; resuming walks on along it.
  void setStopped(NavAgentId id, bool stopped);
  bool isStopped(NavAgentId id) const;
  // Forgets the goal; the agent brakes to a halt.
  void resetPath(NavAgentId id);
  // Moves the agent to the mesh point nearest `position` at rest, keeping its goal.
  bool warp(NavAgentId id, const Vec3& position);

  Vec3 position(NavAgentId id) const;
  Vec3 velocity(NavAgentId id) const;  // metres per second
  // Metres left along the path (straight line while it is being planned); 0 without goal.
  float remainingDistance(NavAgentId id) const;
  bool pathPending(NavAgentId id) const;
  bool hasPath(NavAgentId id) const;
  bool isOnMesh(NavAgentId id) const;

  // Advances every agent by `dt` seconds; nothing happens for dt ≤ 0 (paused time).
  void update(float dt);

 private:
  struct Slot {
    std::uint32_t generation = 0;
    bool used = false;
    bool stopped = false;
    bool holding = false;  // braking inside the stopping distance
    bool hasDestination = false;
    Vec3 destination{0.0f};  // as snapped to the mesh
    Vec3 asked{0.0f};        // as asked for, before snapping
    NavAgentParams params;
  };

  int slotOf(NavAgentId id) const;  // -1 unless `id` names a live agent
  Slot& at(int slot) { return slots_[static_cast<std::size_t>(slot)]; }
  const Slot& at(int slot) const { return slots_[static_cast<std::size_t>(slot)]; }
  void applyParams(int slot);
  // Asks the crowd for a path to the slot's destination.
  void requestPath(int slot);
  // Every new goal, replanned path or reset corridor goes through here.
  void requestMoveTarget(int slot, unsigned int ref, const Vec3& onMesh);
  void resetMoveTarget(int slot);
  float remainingAlongPath(int slot) const;

  std::shared_ptr<dtNavMesh> mesh_;
  std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd_;
  std::vector<Slot> slots_;
  std::vector<nav::CorridorWindow> windows_;  // per slot
  float maxAgentRadius_;
  int agentCount_ = 0;
  std::uint32_t updates_ = 0;  // spreads the agents' path shortcut looks over updates
};

}  // namespace engine
