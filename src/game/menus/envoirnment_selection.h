#pragma once
// The day-or-night choice of the classic level screen ("LevelSelection"): stores
// "Envoirnment" and opens the level panel of that time of day on the LevelSelection
// component beside it.
#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

namespace game {

class EnvoirnmentSelection : public engine::Component {
 public:
  engine::Ref<engine::Entity> mainCamera;  // holds the music's audio source

  void Day();    // "Envoirnment" = 1, day levels
  void Night();  // "Envoirnment" = 0, night levels
  void Back();   // "AnimalSelection" at once, no busy indicator

  void onUpdate() override;

  static void describe(engine::Describe<EnvoirnmentSelection>& d);

 private:
  void openLevels(bool day);
};

}  // namespace game
