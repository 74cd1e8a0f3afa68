#pragma once
// Picks the level's escape point: before the first frame every listed destination is
// deactivated and one of them, chosen uniformly, is activated again.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

namespace game {

class AnimalDes : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Entity>> destination;  // the candidate escape points

  void onStart() override;

  static void describe(engine::Describe<AnimalDes>& d);
};

}  // namespace game
