#pragma once
// A falling dead bird: keeps its fall clip going and is removed after `waitTime`
// seconds, or at once when it hits anything.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

namespace engine {
class Animation;
struct Collision;
}  // namespace engine

namespace game {

class BirdDeadScript : public engine::Component {
 public:
  float waitTime = 5;  // corpse lifetime, seconds

  void onStart() override;
  void onUpdate() override;
  void onCollisionEnter(const engine::Collision& collision) override;

  static void describe(engine::Describe<BirdDeadScript>& d);

 private:
  void keepFalling();
  engine::Ref<engine::Animation> animation_;
};

}  // namespace game
