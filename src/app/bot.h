#pragma once
// A player that hunts through input alone, as a person would: it turns with the look axes
// (or, as "player", with relative mouse motion through the window at the default
// sensitivity, scope and sway included), toggles the scope and presses the HUD's fire and
// reload buttons. It picks the nearest live target and leads it by its measured velocity.
// Deterministic: no random draws.
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {
class Runtime;
class Entity;
}  // namespace engine

namespace app {

class HuntBot {
 public:
  // How it turns: the look axes directly, or mouse counts into the window.
  enum class Hand { Axes, Mouse };
  // How it answers the extra-time offer when the clock runs out with targets left.
  enum class ExtraTime { Watch, Skip };
  explicit HuntBot(Hand hand = Hand::Axes, ExtraTime answer = ExtraTime::Skip)
      : hand_(hand), extraTime_(answer) {}

  // Runs once per frame, before the runtime steps.
  void tick(engine::Runtime& rt);
  void release(engine::Runtime& rt);  // lets go of every axis and button
  int shotsFired() const { return shots_; }

 private:
  enum class Phase { Aim, Settle, Fire, Recover };
  engine::Entity* pickTarget(engine::Runtime& rt, const engine::Vec3& eye);
  void press(engine::Runtime& rt, const char* method);
  // Turns by the given errors in degrees, a share of them each frame.
  void turn(engine::Runtime& rt, float yawError, float pitchError, bool scoped, float dt);
  // True while the extra-time offer is up; clicks the chosen answer after a moment.
  bool answerOffer(engine::Runtime& rt);

  Phase phase_ = Phase::Aim;
  engine::ObjectId target_ = 0;
  engine::Vec3 lastTargetPos_{0};
  engine::Vec3 targetVelocity_{0};
  double phaseSince_ = 0;
  int shots_ = 0;
  bool fireHeld_ = false;
  Hand hand_;
  bool noWindowSaid_ = false;
  ExtraTime extraTime_;
  double offerSeenAt_ = -1;  // real time the offer appeared, -1 while none is up
  int offerClicks_ = 0;
};

// Registers {"bot": "hunt"}, {"bot": "player"} (mouse motion only; needs a drawn run),
// {"bot": {"hunt" or "player": "watch" or "skip"}} (the answer to the extra-time offer;
// "skip" when not given) and {"bot": "off"}.
void registerBotSteps();

}  // namespace app
