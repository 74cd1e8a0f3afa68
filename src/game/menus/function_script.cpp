/*
 * Drives the classic main screen from stored settings and one flag. The button methods change no
 * panel or icon themselves: they write the sound or music setting, or isExit, and the next
 * onUpdate redraws everything from those values. The links and the quit go straight to the device.
 */
#include "game/menus/function_script.h"

#include "engine/device/device.h"
#include "engine/prefs/runtime_prefs.h"
#include "game/menus/classic_screen.h"
#include "game/state/runtime_keys.h"

namespace game {

namespace keys = runtime_keys;

void FunctionScript::describe(engine::Describe<FunctionScript>& d) {
  d.field("sound", &FunctionScript::sound)
      .field("soundOff", &FunctionScript::soundOff)
      .field("music", &FunctionScript::music)
      .field("musicOff", &FunctionScript::musicOff)
      .field("mainCamera", &FunctionScript::mainCamera)
      .field("MainMenuPanel", &FunctionScript::MainMenuPanel)
      .field("ExitMenuPanel", &FunctionScript::ExitMenuPanel)
      .field("isExit", &FunctionScript::isExit)
      .field("rateurl", &FunctionScript::rateurl)
      .field("moregamesurl", &FunctionScript::moregamesurl)
      .method("Sound", &FunctionScript::Sound)
      .method("SoundOff", &FunctionScript::SoundOff)
      .method("Music", &FunctionScript::Music)
      .method("MusicOff", &FunctionScript::MusicOff)
      .method("Exit", &FunctionScript::Exit)
      .method("ExitNo", &FunctionScript::ExitNo)
      .method("ExitYes", &FunctionScript::ExitYes)
      .method("Rate", &FunctionScript::Rate)
      .method("MoreGames", &FunctionScript::MoreGames)
      .method("Play", &FunctionScript::Play);
}

void FunctionScript::onUpdate() {
  const engine::RuntimePrefs& prefs = engine::runtimePrefs();
  // A stored 1 means off for both settings, so any other value shows the "on" look.
  const bool soundIsOff = prefs.getInt(keys::kSound) == 1;
  classic::setActive(sound, !soundIsOff);
  classic::setActive(soundOff, soundIsOff);
  const bool musicIsOff = prefs.getInt(keys::kMusic) == 1;
  // Only the music is muted here; the sound setting just changes which button is shown.
  classic::followMusicSetting(mainCamera);
  classic::setActive(music, !musicIsOff);
  classic::setActive(musicOff, musicIsOff);
  // The two panels are always opposites, so isExit alone decides which one is up, and switching
  // either panel elsewhere lasts only until the next update.
  classic::setActive(MainMenuPanel, !isExit);
  classic::setActive(ExitMenuPanel, isExit);
}

// This belongs to the button shown while sound is on, so clicking it stores 1, which turns sound
// off; SoundOff is its counterpart and stores 0. Music and MusicOff work the same way.
void FunctionScript::Sound() { engine::runtimePrefs().setInt(keys::kSound, 1); }
void FunctionScript::SoundOff() { engine::runtimePrefs().setInt(keys::kSound, 0); }
void FunctionScript::Music() { engine::runtimePrefs().setInt(keys::kMusic, 1); }
void FunctionScript::MusicOff() { engine::runtimePrefs().setInt(keys::kMusic, 0); }
void FunctionScript::Exit() { isExit = true; }
void FunctionScript::ExitNo() { isExit = false; }
void FunctionScript::ExitYes() { engine::device().quit(); }
void FunctionScript::Rate() { engine::device().openUrl(rateurl); }
void FunctionScript::MoreGames() { engine::device().openUrl(moregamesurl); }

}  // namespace game
