#pragma once
// The second level director, for scenes where one chosen bird species is hunted in the
// chosen environment. It runs the level exactly as GameMaster does (countdown, target
// count by tag, HUD signals and labels, latches) and differs in what it sets up: the
// player is placed by level index, a per-level number of copies of the one species
// spawns, no ad is placed at start, an interstitial is requested just before level
// complete is signalled, and it keeps input flags of its own.
//
// It is a GameMaster by type, so everything that looks the director up by type reaches
// it: the extra-time panel's decline sets its remaining time to 0, the extra-time reward
// sets its time to 20 s and re-arms its offer, the HUD drives it and the classic result
// screen reads its full time. The HUD's input buttons still set GameMaster's flags,
// which the rifle and the aim read; this director's own flags change only through its
// own handlers.
#include <string>
#include <vector>

#include "engine/core/class_state.h"
#include "engine/core/type_info.h"
#include "game/hunt/directors/game_master.h"

namespace game {

class GameMasterX : public GameMaster {
 public:
  // Scene: spawn points; copy i spawns at point i with its position and rotation.
  std::vector<engine::Ref<engine::Entity>> spawnPoints;
  // Targets by level index 0..9.
  std::vector<int> LevelAnimals = {4, 6, 5, 8, 6, 7, 6, 10, 7, 10};
  int currentAnimalIndex = 0;  // index into `animals` of the chosen species
  // Scene: one template per species: crow, duck, eagle, pigeon, seagull, owl, sparrow.
  std::vector<std::string> animals;
  // Scene: player start point by level index.
  std::vector<engine::Ref<engine::Transform>> playerPositions;

  // This director's own input flags, separate from GameMaster's.
  static inline bool isFiring = false;
  static inline bool isZooming = false;
  static inline bool isReloading = false;

  void FirePressed();
  void FireReleased();
  void ZoomPressed();  // toggles zoom
  void ZoomUnpressed();
  void ReloadingPRessed();
  void ReloadingUnpressed();

  void onCreate() override;  // player placement by level index
  void onStart() override;   // level set-up and start sequence
  void onUpdate() override;  // GameMaster's frame step, with the interstitial before complete

  static void describe(engine::Describe<GameMasterX>& d);

 private:
  // False (logged) when the level index or a template or spawn point falls outside its
  // list; nothing of the level has been applied then.
  bool levelSetUp();

  static inline const bool kFlagsReset = engine::registerClassReset([] {
    isFiring = false;
    isZooming = false;
    isReloading = false;
  });
};

}  // namespace game
