#pragma once
// The older six-level classic night screen ("NightLevelSelection"): night level n + 1
// stays locked until night level n is completed with the chosen target; a level button
// stores "Level" = 7 … 12 and starts the hunt in "Forest".
#include <string>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_info.h"

namespace game {

class NightLevelSelection : public engine::Component {
 public:
  static constexpr int kLevels = 6;
  static constexpr int kFirstStoredLevel = 7;  // "Level" of night level 1

  engine::Ref<engine::Entity> Upper2, Upper3, Upper4, Upper5, Upper6;  // lock overlays
  engine::Ref<engine::Entity> mainCamera;                              // not used

  // Night1 … Night6, bound to the level buttons.
  template <int Level>
  void Night() { chooseLevel(Level); }
  void Back();  // to "EnvoirnmentSelection"
  engine::Routine Load(std::string levelName);

  void onStart() override;
  void onUpdate() override;

  static void describe(engine::Describe<NightLevelSelection>& d);

 private:
  void chooseLevel(int level);
};

}  // namespace game
