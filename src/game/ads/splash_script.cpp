/*
 * Runs the start-up scene: loads saved state, keeps the screen awake, then asks the ad facade for
 * its first ads while a bar fills. A second component goes to the main menu.
 */
#include "game/ads/splash_script.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/device/device.h"
#include "engine/ui/image.h"
#include "game/ads/ad_manager.h"
#include "game/state/data_centre.h"

namespace game {

void SplashScript::describe(engine::Describe<SplashScript>& d) {
  d.field("slider", &SplashScript::slider);
}

void SplashScript::onStart() {
  DataCentre::Load();
  runtime().service<engine::Device>().setSleepTimeout(engine::Device::kNeverSleep);
  auto facade = Zevrin::AdManager::Instance();
  if (!facade) {
    // One line names all three skipped requests; the state is already loaded by then.
    engine::logError(
        "AdManager missing: ShowBanner, ShowAdmobBannerRectangle, RequestInterstitial");
    return;
  }
  facade->ShowBanner();
  facade->ShowAdmobBannerRectangle();
  facade->RequestInterstitial();
}

void SplashScript::onUpdate() {
  // The step is per frame, not per second: from empty, about 17 seconds at 60 frames per second.
  if (engine::Image* bar = slider.get()) bar->setFillAmount(bar->fillAmount() + 0.001f);
}

void LoadingMainMEnu::describe(engine::Describe<LoadingMainMEnu>&) {}

void LoadingMainMEnu::onStart() {
  // Scene changes take effect at the next frame boundary, never inside this start step.
  runtime().scenes().loadScene("MainMenu");
  runtime().service<engine::Device>().setSleepTimeout(engine::Device::kNeverSleep);
}

}  // namespace game
