#pragma once
// An event of an animator-driven clip: while the animator's bool `parameter` is true the
// clip loops (its length from the clip table), and each time it passes `eventTime` the
// method `method` is called by name on this entity. This is how the attack clip of a
// creature calls its Attack handler. Clip time advances with scaled game time from the
// frame after the parameter turns true, and restarts when it turns true again.
#include <string>

#include "engine/core/component.h"
#include "engine/core/type_info.h"

namespace game {

class AnimatorClipEvent : public engine::Component {
 public:
  std::string parameter = "attack";  // bool parameter of this entity's animator
  std::string clip;                  // animation clip whose length sets the cycle
  float eventTime = 0.5f;            // seconds into the clip
  std::string method = "Attack";     // called on this entity; a receiver is required

  void onStart() override;
  // After every update, so it sees the parameter as this frame's updates left it.
  void onLateUpdate() override;

  static void describe(engine::Describe<AnimatorClipEvent>& d);

 private:
  void fire();

  float length_ = 0;
  float time_ = 0;
  bool playing_ = false;
};

}  // namespace game
