#include "game/hunt/creatures/ground_follower.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/terrain_collider.h"

namespace game {

void GroundFollower::describe(engine::Describe<GroundFollower>& d) {
  d.field("heightOffset", &GroundFollower::heightOffset);
}

void GroundFollower::onStart() {
  // One terrain per hunting scene; looked up once, so the frame step is a height read.
  if (auto* terrain = engine::runtime().findFirst<engine::TerrainCollider>()) {
    terrain_ = terrain;
    onLateUpdate();  // on the ground from its first drawn frame
  } else {
    engine::logWarning("{}: no terrain in the scene; it keeps its own height", describeSelf());
  }
}

void GroundFollower::onLateUpdate() {
  const engine::TerrainCollider* terrain = terrain_.get();
  if (!terrain) return;
  engine::Transform& t = transform();
  engine::Vec3 p = t.position();
  const float ground = terrain->heightAt(p) + heightOffset;
  // A standing animal is already there: setting the same pose would still count as a move
  // and have its colliders synced again every step.
  if (p.y == ground) return;
  p.y = ground;
  t.setPosition(p);
}

}  // namespace game
