#pragma once
// The main menu: the root panel with the environment carousel, the coin, score and
// player-level counters, the bird and animal showcase buttons that glide the menu camera,
// store links and the quit confirmation.
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/framework/menu_controller.h"
#include "sdk/carousel/carousel.h"

namespace game {

class MainMenuController : public IMenuController {
 public:
  engine::Ref<sdk::HorizontalCarousel> Environments;
  engine::Ref<engine::Text> TotalCashText;
  engine::Ref<engine::Text> TotalScoreText;
  engine::Ref<engine::Text> playerlvll;
  engine::Ref<engine::Entity> ExitPopUp;
  int currentInt = 0;  // unlocked environments, recounted on every enable

  void Environment01();
  void Environment02();
  void Environment03();
  void target1();
  void target2();
  void QuitGameButton();
  void YesButton();
  void NoButton();
  // Level number 1.. of the second director's scene.
  void LoadLevel(int levelNumber);
  // Store pages, from the links configuration (an empty link opens nothing).
  void RateUs();
  void More();
  void CrossPromotion1();
  void CrossPromotion2();
  void CrossPromotion3();
  void CrossPromotion4();
  void ShowLeaderboard() {}
  void ShowAhievements() {}

  void onCreate() override;
  void onStart() override;
  void onEnable() override;
  // Looks for the menu camera until there is one; the back key does nothing here.
  void onUpdate() override;

  static void describe(engine::Describe<MainMenuController>& d);

 private:
  void chooseEnvironment(int env);
  // Glides the menu camera to a showcase: `move` is its operation.
  void showcase(const char* move);
  // The menu camera mover (CameraController, which belongs to the player's camera code and
  // is reached by its reflected name, as the menus stay out of the hunt).
  engine::Ref<engine::Component> cl;
  engine::Component* findCameraMover() const;
};

}  // namespace game
