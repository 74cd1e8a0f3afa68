#pragma once
// The "OUT OF AMMUNITION" notice: shown while the carried weapon's magazine and its
// reserve are both empty (the rifle then only clicks dry), hidden again as soon as a
// pick-up or another weapon brings bullets.
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

namespace game {

class weaponselector;

class AmmoNotice final : public engine::Component {
 public:
  engine::Ref<engine::Entity> notice;
  engine::Ref<weaponselector> weapons;  // looked up by type when empty

  void onUpdate() override;

  static void describe(engine::Describe<AmmoNotice>& d);
};

}  // namespace game
