/*
 * Runs the root menu panel. Enabling it reloads the saved state, refreshes the counters and
 * carousel, and resets what a hunt or another panel may have left behind, such as the time scale
 * and banners. Environment buttons record the choice in DataCentre for the panels that follow,
 * while the showcase buttons drive a camera component found by its type name and kept in cl.
 */
#include "game/menus/main_menu_controller.h"

#include "engine/core/runtime.h"
#include "engine/media/camera.h"
#include "game/framework/menu_manager.h"
#include "game/framework/ad_placements.h"
#include "game/menus/menu_helpers.h"
#include "game/framework/store_links.h"
#include "game/state/data_centre.h"
#include "game/state/unlock_flags.h"

namespace game {

void MainMenuController::describe(engine::Describe<MainMenuController>& d) {
  using M = MainMenuController;
  d.base<IMenuController>()
      .field("Environments", &M::Environments)
      .field("TotalCashText", &M::TotalCashText)
      .field("TotalScoreText", &M::TotalScoreText)
      .field("playerlvll", &M::playerlvll)
      .field("ExitPopUp", &M::ExitPopUp)
      .field("currentInt", &M::currentInt)
      .method("Environment01", &M::Environment01)
      .method("Environment02", &M::Environment02)
      .method("Environment03", &M::Environment03)
      .method("target1", &M::target1)
      .method("target2", &M::target2)
      .method("QuitGameButton", &M::QuitGameButton)
      .method("YesButton", &M::YesButton)
      .method("NoButton", &M::NoButton)
      .method("LoadLevel", &M::LoadLevel)
      .method("RateUs", &M::RateUs)
      .method("More", &M::More)
      .method("CrossPromotion1", &M::CrossPromotion1)
      .method("CrossPromotion2", &M::CrossPromotion2)
      .method("CrossPromotion3", &M::CrossPromotion3)
      .method("CrossPromotion4", &M::CrossPromotion4)
      .method("ShowLeaderboard", &M::ShowLeaderboard)
      .method("ShowAhievements", &M::ShowAhievements);
}

// Gives null both when no type of that name is registered and when the scene holds no such
// component, so callers must expect an empty result.
engine::Component* MainMenuController::findCameraMover() const {
  const engine::TypeInfo* type = engine::Registry::instance().find("CameraController");
  return type ? runtime().findFirst(*type) : nullptr;
}

void MainMenuController::onCreate() {
  IMenuController::onCreate();
  cl = findCameraMover();
}

void MainMenuController::onStart() {
  if (engine::Entity* popUp = ExitPopUp.get()) popUp->setActive(false);
}

void MainMenuController::onEnable() {
  // Another screen may have switched the showcase camera off.
  if (engine::Component* c = cl.get())
    if (auto* camera = c->entity().getComponent<engine::Camera>()) camera->setEnabled(true);
  currentInt = 0;
  runtime().setTimeScale(1);  // a level left from its pause panel is still paused
  // Must come before the unlock count and the counters below, which all read DataCentre.
  DataCentre::Load();
  currentInt = countOpen(DataCentre::UnlockEnvironment);
  // With 2 environments unlocked the carousel starts at index 1, the last unlocked one.
  if (sdk::HorizontalCarousel* carousel = Environments.get())
    carousel->startCenterIndex = currentInt - 1;
  showNumber(TotalCashText, DataCentre::Coins);
  showNumber(TotalScoreText, DataCentre::BirdHunted);
  showNumber(playerlvll, DataCentre::PlayerLvl);
  // This is the root panel, so there is no earlier menu to step back to.
  setPreviousMenu(nullptr);
  // Swaps back to this panel's banner, since the level panel may have left Banner02 showing.
  ads::ShowBanner();
  ads::HideBanner02();
  ads::HideAdmobBannerRectangle();
  keepScreenAwake(runtime());
}

void MainMenuController::onUpdate() {
  // Searches only while cl is empty, which covers a camera that appears after onCreate.
  if (!cl) cl = findCameraMover();
}

// Records the choice but loads no scene. Clearing backButtonDisable makes showBackButton pick the
// enabled button on later panels. The interstitial depends on the time check here, unlike in
// showcase.
void MainMenuController::chooseEnvironment(int env) {
  DataCentre::EnvID = env;
  DataCentre::backButtonDisable = false;
  if (ads::ShowAdsForTimeCheck()) {
    ads::ExecuteSequence_Interstitial(0);
    ads::RequestInterstitial();
  }
}

void MainMenuController::Environment01() { chooseEnvironment(1); }
void MainMenuController::Environment02() { chooseEnvironment(2); }
void MainMenuController::Environment03() { chooseEnvironment(3); }

void MainMenuController::showcase(const char* move) {
  // The showcase buttons need the camera; without it the press reaches it as an empty
  // reference, which the hook guard reports.
  runtime().callMethod(*cl, move);
  // Shows an interstitial after the camera call and then requests one for a later press.
  ads::ExecuteSequence_Interstitial(0);
  ads::RequestInterstitial();
}

void MainMenuController::target1() { showcase("MoveCameraToTargettobird"); }
void MainMenuController::target2() { showcase("MoveCameraToTargettoanimal"); }

void MainMenuController::QuitGameButton() {
  if (engine::Entity* popUp = ExitPopUp.get()) popUp->setActive(true);
}

void MainMenuController::YesButton() { runtime().quit(); }

void MainMenuController::NoButton() {
  if (engine::Entity* popUp = ExitPopUp.get()) popUp->setActive(false);
}

void MainMenuController::LoadLevel(int levelNumber) {
  // Level buttons count from 1 and CurrentLevel from 0, so button 3 stores 2.
  // LevelSelectionController::LoadLevel passes its number on unchanged, so the two are not
  // interchangeable.
  DataCentre::CurrentLevel = levelNumber - 1;
  MenuManager::Instance()->LoadScene(std::string("MyGameScene"));
}

// The string names the link's entry, so it must match the links configuration.
void MainMenuController::RateUs() { openMenuLink(runtime(), "RateUs"); }
void MainMenuController::More() { openMenuLink(runtime(), "More"); }
void MainMenuController::CrossPromotion1() { openMenuLink(runtime(), "CrossPromotion1"); }
void MainMenuController::CrossPromotion2() { openMenuLink(runtime(), "CrossPromotion2"); }
void MainMenuController::CrossPromotion3() { openMenuLink(runtime(), "CrossPromotion3"); }
void MainMenuController::CrossPromotion4() { openMenuLink(runtime(), "CrossPromotion4"); }

}  // namespace game
