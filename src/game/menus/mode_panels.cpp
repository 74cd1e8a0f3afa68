/*
 * Collects the choices that define a hunt and starts it. envselection sets EnvID, ModeDetails sets
 * ModeID, and startHunt adds the level, loads the scene and saves.
 */
#include "game/menus/mode_panels.h"

#include <string>

#include "game/framework/menu_manager.h"
#include "game/framework/ad_placements.h"
#include "game/state/data_centre.h"

namespace game {

void startHunt(int levelIndex) {
  DataCentre::CurrentLevel = levelIndex;
  // EnvID 2 loads "ForestEnv02". The range check keeps other values from forming a scene name,
  // though the save below still happens.
  if (DataCentre::EnvID >= 1 && DataCentre::EnvID <= 3)
    MenuManager::Instance()->LoadScene("ForestEnv0" + std::to_string(DataCentre::EnvID));
  DataCentre::Save();
}

void envselection::grass() { DataCentre::EnvID = 1; }
void envselection::desert() { DataCentre::EnvID = 2; }
void envselection::snow() { DataCentre::EnvID = 3; }

void envselection::describe(engine::Describe<envselection>& d) {
  d.base<IMenuController>()
      .method("grass", &envselection::grass)
      .method("desert", &envselection::desert)
      .method("snow", &envselection::snow);
}

void ModeSelection::describe(engine::Describe<ModeSelection>& d) { d.base<IMenuController>(); }

void ModeDetails::LoadLevelBirds(int levelNumber) {
  // ModeID is 1 for birds and 2 for animals, and is set before startHunt so that the load and the
  // save both see it.
  DataCentre::ModeID = 1;
  startHunt(levelNumber);
}

void ModeDetails::LoadLevelAnimals(int levelNumber) {
  DataCentre::ModeID = 2;
  startHunt(levelNumber);
}

void ModeDetails::onEnable() {
  ads::ShowBanner();
  ads::HideBanner02();
  ads::HideAdmobBannerRectangle();
}

void ModeDetails::describe(engine::Describe<ModeDetails>& d) {
  d.base<IMenuController>()
      .method("LoadLevelBirds", &ModeDetails::LoadLevelBirds)
      .method("LoadLevelAnimals", &ModeDetails::LoadLevelAnimals);
}

}  // namespace game
