#pragma once
// The player's scoped rifle. Every frame it follows the level director's fire, zoom and
// reload flags: it blends the two cameras' fields of view, moves the weapon model between
// its hip, aimed and running poses, fires (a simulated bullet and a hitscan ray at once),
// cycles the bolt after every shot but the magazine's last, reloads by itself when the
// magazine runs empty with reserve left, and clicks dry when nothing is left.
#include <string>

#include "game/hunt/weapons/firearm.h"

namespace game {

class sniper : public Firearm {
 public:
  std::string ejectshellAnim;  // the bolt cycle, also played at the end of a reload

  sniper() { speed = 0; }

  void onstart() override;
  void reload() override;
  void fire();

  bool cycling() const { return cycleRunning_; }  // a shot cycle has not ended yet

  void onStart() override;
  void onUpdate() override;
  void onDisable() override;

  static void describe(engine::Describe<sniper>& d);

 private:
  engine::Routine setfire();
  engine::Routine setreload();
  void emptyMagazine();

  bool cycleRunning_ = false;
};

}  // namespace game
