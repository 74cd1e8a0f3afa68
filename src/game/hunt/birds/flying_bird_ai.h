#pragma once
// A flying bird: keeps its "fly" clip going, turns toward the scene's entity tagged
// "Pos" and flies along its own forward axis, a little faster when heading at the
// target and slower when heading away. A bird touching an entity tagged "Desert" is
// removed. Without a "Pos" entity the bird flies straight on.
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

namespace engine {
class Animation;
struct Collision;
}  // namespace engine

namespace game {

class FlyingBirdAI : public engine::Component {
 public:
  engine::Ref<engine::Entity> targetObject;  // the entity tagged "Pos", found at start
  float rotationSpeed = 1;                   // turn rate factor
  float accelerate = 0;                      // base forward speed, metres per second

  void onStart() override;
  void onUpdate() override;
  void onCollisionEnter(const engine::Collision& collision) override;

  static void describe(engine::Describe<FlyingBirdAI>& d);

 private:
  engine::Ref<engine::Animation> animation_;  // on the bird's model, below this entity
};

}  // namespace game
