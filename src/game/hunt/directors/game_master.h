#pragma once
// The level director of a panel-based hunting scene: places the player at the mode's
// start point, spawns the tier's targets from the bird and animal tables, runs the
// countdown, writes the HUD's time and target labels and tells the HUD when time is about
// to run out (extra-time offer) or every target is dead (level complete).
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"
#include "game/hunt/common/hunt_input.h"

namespace game {

class HuntHud;

class GameMaster : public engine::Component {
 public:
  // Scene: spawn points; bird i of a level spawns at bird point i.
  std::vector<engine::Ref<engine::Entity>> spawnPointsBirds;
  std::vector<engine::Ref<engine::Entity>> spawnPointsAnimals;
  // Level time in seconds by level index.
  std::vector<int> GameTimeArray = {60,  60,  60,  240, 120, 120, 120, 300,
                                    150, 180, 360, 180, 180, 180, 240, 420,
                                    240, 480, 600, 600, 660, 660, 660, 720};
  // Scene: target templates by name.
  std::vector<std::string> Animalslv1;
  std::vector<std::string> Animalslwalk;
  std::vector<std::string> Birdslv1;

  int totalAnimals = 0;    // shown after the " / "; the animals spawned in animal levels
  int totalBirds = 0;      // birds spawned in a bird level
  int currentAnimals = 0;  // live entities tagged "Animal", every frame
  std::vector<engine::Ref<engine::Entity>> CurrentAnimals;

  // Input flags shared by the whole scene: set by the HUD buttons, read by the weapons
  // and the aim (they live in HuntInput, below the director).
  static inline bool& isFiring = HuntInput::isFiring;
  static inline bool& isZooming = HuntInput::isZooming;
  static inline bool& isReloading = HuntInput::isReloading;

  float totalGameTime = 0;    // the level's full time, seconds
  float currentGameTime = 0;  // remaining time, seconds, never below 0
  int mints = 0;              // remaining whole minutes
  int sec = 0;                // remaining whole seconds within the minute

  engine::Ref<HuntHud> hudmenuController;

  int watchVideoAb = 1;     // extra-time offer latch: 1 armed, 2 offered
  int levelcompleteAb = 1;  // level-complete latch: 1 armed, 2 sent

  // Scene: player start points (element 0 is used) and the rig that is moved there.
  std::vector<engine::Ref<engine::Transform>> playerPositionsAnim;
  std::vector<engine::Ref<engine::Transform>> playerPositionsbirds;
  engine::Ref<engine::Transform> player;

  void FirePressed();
  void FireReleased();
  void ZoomPressed();  // toggles zoom
  void ZoomUnpressed();
  void ReloadingPRessed();
  void ReloadingUnpressed();

  void onCreate() override;  // player placement
  void onStart() override;   // level set-up and start sequence
  void onUpdate() override;  // countdown, counting, signals and labels

  static void describe(engine::Describe<GameMaster>& d);

 private:
  // Level set-up; false (logged) when a table or spawn look-up falls outside its list,
  // in which case nothing of the row has been applied.
  bool Awake01();
  bool applyBirdRow(int tier);
  bool applyAnimalRow(int tier);
  bool levelTime(int levelIndex, float& seconds) const;
  void showBirdTotal();
  void findHud();
  void writeLabels();
};

}  // namespace game
