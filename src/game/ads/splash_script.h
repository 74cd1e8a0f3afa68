#pragma once
// The start-up scene's splash: loads the game state and asks for the first banners (the
// ad kit holds them until consent allows ads). It never changes scene itself — the ad
// facade's start-up routine does — so its bar only decorates that wait. And the bridge
// that jumps straight to the main menu.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

namespace engine {
class Image;
}

namespace game {

class SplashScript : public engine::Component {
 public:
  engine::Ref<engine::Image> slider;  // filled image used as a progress bar

  void onStart() override;
  // Adds 0.001 per frame: full after 1000 frames.
  void onUpdate() override;

  static void describe(engine::Describe<SplashScript>& d);
};

class LoadingMainMEnu : public engine::Component {
 public:
  void onStart() override;

  static void describe(engine::Describe<LoadingMainMEnu>& d);
};

}  // namespace game
