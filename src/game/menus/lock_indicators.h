#pragma once
// The decorations of a bird or environment card: its tap-to-play look while open, its
// lock badge and information note while locked, kept up to date every frame.
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"

namespace game {

class LockIndicator : public engine::Component {
 public:
  int buttonID = 0;  // bird 0..6 or environment 0..2
  engine::Ref<engine::Entity> TaptoPlay, Locked, Info;

  void LockChecking();
  void onUpdate() override { LockChecking(); }

  static void describe(engine::Describe<LockIndicator>& d);

 protected:
  // The card's flag, or nullptr when there is none to show this frame.
  virtual const bool* flag() const = 0;
};

class BirdLocking final : public LockIndicator {
 public:
  static void describe(engine::Describe<BirdLocking>& d) { d.base<LockIndicator>(); }

 protected:
  const bool* flag() const override;
};

class EnvironmentLocking final : public LockIndicator {
 public:
  static void describe(engine::Describe<EnvironmentLocking>& d) { d.base<LockIndicator>(); }

 protected:
  const bool* flag() const override;
};

}  // namespace game
