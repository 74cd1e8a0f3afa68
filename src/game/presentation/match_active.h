#pragma once
// Keeps each follower shown exactly while its leader is shown (active in the hierarchy):
// a 3D model standing for the UI card that is up, say. Pairs by position in the lists.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

namespace game {

class MatchActive : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Entity>> leaders;
  std::vector<engine::Ref<engine::Entity>> followers;

  void onLateUpdate() override;

  static void describe(engine::Describe<MatchActive>& d);
};

}  // namespace game
