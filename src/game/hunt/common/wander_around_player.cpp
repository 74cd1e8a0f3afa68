#include "game/hunt/common/wander_around_player.h"

#include "engine/core/entity.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/terrain_collider.h"

namespace game {
namespace {

constexpr int kReachMin = -400;  // metres around the player, inclusive
constexpr int kReachMax = 399;
// How far from the walker the walkable ground is looked for. A frame's step is a few
// centimetres, so the ground is always near; an entity placed farther off keeps its height.
constexpr float kGroundSearch = 4.0f;

}  // namespace

std::optional<engine::Vec3> goalAroundPlayer() {
  engine::Entity* player = engine::runtime().findWithTag("Player");
  if (!player) return std::nullopt;
  const engine::Vec3 p = player->transform().position();
  const int a = engine::random().range(kReachMin, kReachMax + 1);
  const int b = engine::random().range(kReachMin, kReachMax + 1);
  return engine::Vec3(p.x + static_cast<float>(a), 0, p.z + static_cast<float>(b));
}

void walkTowardGoal(engine::Transform& walker, engine::Vec3& goal, float turnFactor, float step) {
  const engine::Vec3 at = walker.position();
  goal.y = at.y;
  const engine::Vec3 heading = engine::normalize(goal - at);
  walker.setRotation(engine::nlerp(walker.rotation(), engine::lookRotation(heading), turnFactor));
  walker.setPosition(engine::moveTowards(at, goal, step));
  keepOnWalkableGround(walker);
}

void keepOnWalkableGround(engine::Transform& walker) {
  auto ground = engine::NavMesh::current().samplePosition(walker.position(), kGroundSearch);
  if (!ground) return;
  // The mesh follows steep hills only to within half a metre; on a terrain the feet go on
  // its own surface, the one that is drawn.
  if (auto* terrain = engine::runtime().findFirst<engine::TerrainCollider>())
    ground->y = terrain->heightAt(*ground);
  walker.setPosition(*ground);
}

}  // namespace game
