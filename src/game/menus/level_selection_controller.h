#pragma once
// The bird level panel: one level area per environment, each with one level carousel per
// bird, opened on the chosen bird's current level.
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/framework/menu_controller.h"
#include "sdk/carousel/carousel.h"

namespace game {

class LevelSelectionController : public IMenuController {
 public:
  using BirdCarousels = std::vector<engine::Ref<sdk::HorizontalCarousel>>;

  engine::Ref<engine::Entity> Levels01, Levels02, Levels03;
  BirdCarousels levelEnv01, levelEnv02, levelEnv03;  // by bird number − 1
  engine::Ref<engine::Text> TotalCoinsText;
  engine::Ref<engine::Text> TotalScoreText;
  engine::Ref<engine::Entity> backButtonEnabled, backButtonDisbaled;
  int currentInt = 0;  // open levels of the chosen bird, recounted on every enable

  // Starts the hunt at level index levelNumber in the mode chosen earlier.
  void LoadLevel(int levelNumber);

  void onEnable() override;
  // Keeps the counters current; the back key does nothing here.
  void onUpdate() override;
  void onDisable() override;

  static void describe(engine::Describe<LevelSelectionController>& d);
};

// On a level area: of its children (one level carousel per bird, in bird-number order)
// only the chosen bird's is shown, whenever the area is shown.
class ChosenBirdLevels : public engine::Component {
 public:
  void onEnable() override;
  static void describe(engine::Describe<ChosenBirdLevels>&) {}
};

// Shows `enabled` or `disabled` as the back button, as backButtonDisable says.
void showBackButton(const engine::Ref<engine::Entity>& enabled,
                    const engine::Ref<engine::Entity>& disabled);

}  // namespace game
