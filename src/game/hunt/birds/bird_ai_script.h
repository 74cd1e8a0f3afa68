#pragma once
// A bird on the ground: walks a loop of waypoints on the navigation mesh, idles, and when
// alerted or shot at takes off toward its run point. A two-shot bird survives its first
// Death and is removed by one that comes at least two seconds later.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"

namespace engine {
class Animation;
class NavAgent;
}  // namespace engine

namespace game {

enum class AnimState { Idle = 0, walk = 1, Alert = 2, run = 3 };
enum class DeadState { OneShot = 0, TwoShot = 1 };

class BirdAIScript : public engine::Component {
 public:
  DeadState deadState = DeadState::OneShot;
  AnimState Anim = AnimState::Idle;
  bool CanFly = true;
  engine::Ref<engine::Transform> RunPoint;           // where the bird flies off to
  engine::Ref<engine::Transform> WayPointContainer;  // parent of the waypoints
  std::string AnimationIdle = "idle3";
  std::string AnimationWalk = "walk";
  std::string AnimationGlide = "glide";  // not played
  std::string AnimationFly = "fly";
  float WalkSpeed = 2;  // agent speed walking, metres per second
  float RunSpeed = 7;   // agent speed flying off

  // Bound to an animation event or a scene trigger.
  void Death();
  // Run by name after a delay.
  void ActivateRun();
  void OneShotInvoke();

  void onStart() override;
  void onUpdate() override;

  static void describe(engine::Describe<BirdAIScript>& d);

 private:
  std::vector<engine::Ref<engine::Transform>> waypoint;  // the container first
  engine::Ref<engine::NavAgent> agent;
  engine::Ref<engine::Animation> animation_;
  float distance = 0;
  int waypointIndex = 1;
};

}  // namespace game
