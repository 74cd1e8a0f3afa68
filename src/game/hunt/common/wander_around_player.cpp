#include "game/hunt/common/wander_around_player.h"

#include "engine/core/entity.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"

namespace game {
namespace {

constexpr int kReachMin = -400;  // metres around the player, inclusive
constexpr int kReachMax = 399;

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
}

}  // namespace game
