#pragma once
// The classic game-over screen: back to the menu, restart, rate, and next (to the day or
// night level selection). Every load shows the busy indicator for one frame first.
#include <string>

#include "engine/core/component.h"
#include "engine/core/type_info.h"

namespace game {

class GameOverScript : public engine::Component {
 public:
  // The game's store page, opened by Rate (configuration).
  std::string rateurl;

  void Menu();
  // Loads the scene named by the stored "Restart"; nothing in the game writes that key,
  // so an empty name, or one that names no scene, reloads the running scene.
  void Restart();
  void Rate();
  void Next();

  void onStart() override;
  void onUpdate() override;

  static void describe(engine::Describe<GameOverScript>& d);
};

}  // namespace game
