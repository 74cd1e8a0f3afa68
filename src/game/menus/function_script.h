#pragma once
// The classic main screen ("Menu"): music and sound toggles, the exit confirmation and the
// two store links. The scene binds its play button to the scene change itself.
#include <string>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

namespace game {

class FunctionScript : public engine::Component {
 public:
  // Button looks: the one shown says what a click does next.
  engine::Ref<engine::Entity> sound, soundOff, music, musicOff;
  engine::Ref<engine::Entity> mainCamera;  // holds the music's audio source
  engine::Ref<engine::Entity> MainMenuPanel, ExitMenuPanel;
  bool isExit = false;
  std::string rateurl;       // the game's store page (configuration)
  std::string moregamesurl;  // the developer's store page (configuration)

  void Sound();      // stores "Sound" = 1
  void SoundOff();   // stores "Sound" = 0
  void Music();      // stores "Music" = 1 (mutes)
  void MusicOff();   // stores "Music" = 0
  void Exit();       // asks for confirmation
  void ExitNo();
  void ExitYes();    // quits the application
  void Rate();
  void MoreGames();
  void Play() {}     // the scene binds the scene change

  void onUpdate() override;

  static void describe(engine::Describe<FunctionScript>& d);
};

}  // namespace game
