#pragma once
// A player rig on flat ground for the weapon, movement and aim tests: character body,
// yaw and pitch look, main and weapon cameras, the weapon selector with the sniper rifle
// (model 0) and three general shooters, the weapon set-up, one raycast firer and a
// ballistics manager. Clips and sounds get short test names with known lengths.
#include <string>

#include "engine/input/input.h"
#include "engine/media/animation.h"
#include "engine/media/audio_source.h"
#include "game/hunt/generic_shooter.h"
#include "game/hunt/player_controller.h"
#include "game/hunt/sniper.h"
#include "game/hunt/weapon_selector.h"
#include "hunt_fixture.h"

namespace hunttest {

// Clip lengths (seconds) of the test rig.
inline constexpr float kFireLen = 0.3f;
inline constexpr float kBoltLen = 0.6f;
inline constexpr float kReloadLen = 2.0f;
inline constexpr float kReadyLen = 0.5f;
inline constexpr float kGunFireLen = 0.2f;
inline constexpr float kGunReloadLen = 1.0f;

struct RigSpec {
  // Weapon models active when the scene loads (all others start put away).
  bool sniperActive = false;
  // The rifle as a root entity listed before the rig (active, so it starts first).
  bool rifleFirst = false;
  std::string extraEntities;  // more entities, JSON objects with a leading comma
};

std::string rigScene(const RigSpec& setup = {});

class RigTest : public HuntTest {
 protected:
  void SetUp() override;

  // Loads the rig and runs until the current weapon is out and ready.
  void loadRig(const RigSpec& setup = {});
  engine::Entity& model(int index);  // weapon model 0..3
  game::sniper& rifle();
  game::genericShooter& gun(int index);  // 1..3
  game::weaponselector& selector();
  game::playercontroller& player();
  engine::AudioSource& audio(std::string_view path);
  engine::Animation& rifleAnimation();
  // Holds the fire flag for `seconds`; returns the bullets taken from the magazine.
  int shotsWhileFiring(double seconds);
  engine::Input& input();
};

}  // namespace hunttest
