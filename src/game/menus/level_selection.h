#pragma once
// The classic level screen ("LevelSelection"): 24 day and 24 night level buttons. Every
// frame the lock overlays of the chosen target and time of day follow the completion
// records: overlay n − 1 (on the button of level n + 1) goes once level n is completed.
// A level button stores its number and opens the gun shop; it does not test the lock
// itself, so the overlay has to catch presses on a locked button.
#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/type_info.h"

namespace game {

class LevelSelection : public engine::Component {
 public:
  static constexpr int kLevels = 24;
  static constexpr int kLocks = kLevels - 1;  // level 1 is always open
  static constexpr int kTargets = 4;

  engine::Ref<engine::Entity> daylevelsPanel, nightLevelsPanel, environmentPanel;
  engine::Ref<engine::Entity> mainCamera;  // holds the music's audio source
  std::vector<engine::Ref<engine::Entity>> dayLocks;    // 23 overlays
  std::vector<engine::Ref<engine::Entity>> nightLocks;  // 23 overlays
  bool env = false;

  // Day1 … Day24 and Night1 … Night24, bound to the level buttons, are these two
  // templates instantiated per level number.
  template <int Level>
  void Day() { chooseLevel(true, Level); }
  template <int Level>
  void Night() { chooseLevel(false, Level); }
  void Back();  // hides both level panels and shows the day-or-night panel
  engine::Routine Load(std::string levelName);

  // The eight lock steps, one per time of day and target.
  void ManageDayAnimal0() { lockStep(true, 0); }
  void ManageDayAnimal1() { lockStep(true, 1); }
  void ManageDayAnimal2() { lockStep(true, 2); }
  void ManageDayAnimal3() { lockStep(true, 3); }
  void ManageNightAnimal0() { lockStep(false, 0); }
  void ManageNightAnimal1() { lockStep(false, 1); }
  void ManageNightAnimal2() { lockStep(false, 2); }
  void ManageNightAnimal3() { lockStep(false, 3); }

  void onStart() override;
  void onUpdate() override;

  static void describe(engine::Describe<LevelSelection>& d);

 private:
  void lockStep(bool day, int target);
  void chooseLevel(bool day, int level);

  // "Animal<k>DayL<n>" and "Animal<k>NightL<n>" for n = 1..23, built once so the
  // per-frame step reads the store without building strings.
  using KeyRow = std::array<std::string, kLocks>;
  std::array<KeyRow, kTargets> dayKeys_, nightKeys_;
  bool keysBuilt_ = false;
};

}  // namespace game
