/*
 * Opens the level panel for the environment and bird held in DataCentre. onEnable counts the
 * bird's open levels, points its carousel at the last of them and then shows the one level area of
 * that environment. Showing the area runs ChosenBirdLevels on it, which leaves a single child
 * visible. A level button ends in LoadLevel, which hands the index to startHunt.
 */
#include "game/menus/level_selection_controller.h"

#include "engine/core/transform.h"
#include "game/framework/ad_placements.h"
#include "game/menus/menu_helpers.h"
#include "game/menus/mode_panels.h"
#include "game/state/data_centre.h"
#include "game/state/unlock_flags.h"

namespace game {
void showBackButton(const engine::Ref<engine::Entity>& enabled,
                    const engine::Ref<engine::Entity>& disabled) {
  setShown(enabled, !DataCentre::backButtonDisable);
  setShown(disabled, DataCentre::backButtonDisable);
}

void LevelSelectionController::describe(engine::Describe<LevelSelectionController>& d) {
  using L = LevelSelectionController;
  d.base<IMenuController>()
      .field("Levels01", &L::Levels01)
      .field("Levels02", &L::Levels02)
      .field("Levels03", &L::Levels03)
      .field("levelEnv01", &L::levelEnv01)
      .field("levelEnv02", &L::levelEnv02)
      .field("levelEnv03", &L::levelEnv03)
      .field("TotalCoinsText", &L::TotalCoinsText)
      .field("TotalScoreText", &L::TotalScoreText)
      .field("backButtonEnabled", &L::backButtonEnabled)
      .field("backButtonDisbaled", &L::backButtonDisbaled)
      .field("currentInt", &L::currentInt)
      .method("LoadLevel", &L::LoadLevel);
}

void LevelSelectionController::onEnable() {
  currentInt = 0;
  const int env = DataCentre::EnvID;
  const int bird = chosenBirdOf(env);
  // Indexing carousels with env - 1 below relies on levelFlagsOf giving null for an environment
  // outside 1..3.
  if (const DataCentre::BirdLevels* levels = levelFlagsOf(env, bird)) {
    // With 4 open levels the carousel starts at index 3.
    currentInt = countOpen(*levels);
    const BirdCarousels* carousels[] = {&levelEnv01, &levelEnv02, &levelEnv03};
    const BirdCarousels& ofEnv = *carousels[env - 1];
    // Bird 0 would wrap to the largest size_t here, so the size check below rejects it along with
    // birds past the end.
    const auto at = static_cast<std::size_t>(bird - 1);
    if (sdk::HorizontalCarousel* c = at < ofEnv.size() ? ofEnv[at].get() : nullptr)
      c->startCenterIndex = currentInt - 1;
  }
  // After the index, so the carousel centres on it as its area comes up.
  if (env == 1) setShown(Levels01, true);
  if (env == 2) setShown(Levels02, true);
  if (env == 3) setShown(Levels03, true);
  showBackButton(backButtonEnabled, backButtonDisbaled);
  if (ads::ShowAdsForTimeCheck()) ads::ShowBanner02();
  keepScreenAwake(runtime());
}

void LevelSelectionController::onUpdate() {
  showNumber(TotalCoinsText, DataCentre::Coins);
  showNumber(TotalScoreText, DataCentre::BirdHunted);
}

void LevelSelectionController::onDisable() {
  // All three areas are hidden because EnvID may differ at the next enable, which shows one area
  // and hides none.
  currentInt = 0;
  setShown(Levels01, false);
  setShown(Levels02, false);
  setShown(Levels03, false);
}

void ChosenBirdLevels::onEnable() {
  const int bird = chosenBirdOf(DataCentre::EnvID);
  const auto& children = transform().children();
  // Child 0 belongs to bird 1, hence the + 1.
  for (std::size_t i = 0; i < children.size(); ++i)
    children[i]->entity().setActive(static_cast<int>(i) + 1 == bird);
}

void LevelSelectionController::LoadLevel(int levelNumber) { startHunt(levelNumber); }

}  // namespace game
