#pragma once
// The bird panel: one bird area per environment with its species carousel, and the
// component that opens each area's carousel on its last open bird.
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/framework/menu_controller.h"
#include "sdk/carousel/carousel.h"

namespace game {

class BirdSelectionController : public IMenuController {
 public:
  engine::Ref<engine::Entity> AllBirdsEnv01, AllBirdsEnv02, AllBirdsEnv03;
  engine::Ref<engine::Entity> backButtonEnabled, backButtonDisbaled;
  engine::Ref<engine::Text> TotalCoinsText;
  engine::Ref<engine::Text> TotalScoreText;

  // EnvID = n and BirdID_Env0n = b: the species buttons only record the choice.
  void Env01_Bird01() { choose(1, 1); }
  void Env01_Bird02() { choose(1, 2); }
  void Env01_Bird03() { choose(1, 3); }
  void Env01_Bird04() { choose(1, 4); }
  void Env01_Bird05() { choose(1, 5); }
  void Env01_Bird06() { choose(1, 6); }
  void Env01_Bird07() { choose(1, 7); }
  void Env02_Bird01() { choose(2, 1); }
  void Env02_Bird02() { choose(2, 2); }
  void Env02_Bird03() { choose(2, 3); }
  void Env02_Bird04() { choose(2, 4); }
  void Env02_Bird05() { choose(2, 5); }
  void Env02_Bird06() { choose(2, 6); }
  void Env02_Bird07() { choose(2, 7); }
  void Env03_Bird01() { choose(3, 1); }
  void Env03_Bird02() { choose(3, 2); }
  void Env03_Bird03() { choose(3, 3); }
  void Env03_Bird04() { choose(3, 4); }
  void Env03_Bird05() { choose(3, 5); }
  void Env03_Bird06() { choose(3, 6); }
  void Env03_Bird07() { choose(3, 7); }
  void BackFromBirdSelection();
  void BirdSelectionAd() {}

  void onEnable() override;
  // Keeps the counters current; the back key does nothing here.
  void onUpdate() override;
  void onDisable() override;

  static void describe(engine::Describe<BirdSelectionController>& d);

 private:
  void choose(int env, int bird);
};

// On a bird area: opens that environment's bird carousel on its last open bird whenever
// the area is created, shown or hidden.
class SettingCurrentBird : public engine::Component {
 public:
  engine::Ref<sdk::HorizontalCarousel> BirdsEnv01, BirdsEnv02, BirdsEnv03;
  int currentInt = 0;  // open birds, recounted each time

  void onCreate() override { centreOnLastOpenBird(); }
  void onEnable() override { centreOnLastOpenBird(); }
  void onDisable() override { centreOnLastOpenBird(); }

  static void describe(engine::Describe<SettingCurrentBird>& d);

 private:
  void centreOnLastOpenBird();
};

}  // namespace game
