#pragma once
// Shows the player's coin balance in a label, kept current every frame.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

namespace engine {
class Text;
}

namespace game {

class CoinsLabel : public engine::Component {
 public:
  engine::Ref<engine::Text> label;  // looked up on the entity when empty

  void onLateUpdate() override;

  static void describe(engine::Describe<CoinsLabel>& d);
};

}  // namespace game
