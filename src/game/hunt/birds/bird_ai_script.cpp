/*
 * Runs a bird as a small state machine: onUpdate() acts on Anim, and Death() and the delayed calls
 * change it for a later update. Walking cycles through the waypoints gathered in onStart(), while
 * an alert leads to flight through ActivateRun(). Death() either removes the bird or, for a
 * two-shot bird, makes it react and later lowers it to one-shot. The agent and the animation are
 * both optional, and each use checks for them.
 */
#include "game/hunt/birds/bird_ai_script.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/media/animation.h"
#include "engine/navigation/nav_agent.h"

namespace game {
namespace {

constexpr float kArrivalDistance = 3;   // metres; closer than this moves on to the next waypoint
constexpr float kAlertSeconds = 3;      // before an alerted bird takes off
constexpr float kSecondShotSeconds = 2; // a two-shot bird dies only from a later Death
constexpr float kFlySpeed = 0.7f;       // playback rate of the fly clip while fleeing

}  // namespace

void BirdAIScript::describe(engine::Describe<BirdAIScript>& d) {
  // The names stand in the order of the enumerators' values, 0 to 3, so a change to the enum has
  // to be matched here.
  engine::registerEnumNames(typeid(AnimState), {"Idle", "walk", "Alert", "run"});
  engine::registerEnumNames(typeid(DeadState), {"OneShot", "TwoShot"});
  // ActivateRun and OneShotInvoke are also started through invoke(), so the names registered here
  // and the strings passed there must stay the same.
  d.field("deadState", &BirdAIScript::deadState)
      .field("Anim", &BirdAIScript::Anim)
      .field("CanFly", &BirdAIScript::CanFly)
      .field("RunPoint", &BirdAIScript::RunPoint)
      .field("WayPointContainer", &BirdAIScript::WayPointContainer)
      .field("AnimationIdle", &BirdAIScript::AnimationIdle)
      .field("AnimationWalk", &BirdAIScript::AnimationWalk)
      .field("AnimationGlide", &BirdAIScript::AnimationGlide)
      .field("AnimationFly", &BirdAIScript::AnimationFly)
      .field("WalkSpeed", &BirdAIScript::WalkSpeed)
      .field("RunSpeed", &BirdAIScript::RunSpeed)
      .method("Death", &BirdAIScript::Death)
      .method("ActivateRun", &BirdAIScript::ActivateRun)
      .method("OneShotInvoke", &BirdAIScript::OneShotInvoke);
}

void BirdAIScript::onStart() {
  agent = entity().getComponent<engine::NavAgent>();
  animation_ = entity().getComponentInChildren<engine::Animation>();
  waypointIndex = 1;
  if (engine::Transform* container = WayPointContainer.get()) {
    waypoint.clear();
    for (engine::Transform* t : container->entity().getComponentsInChildren<engine::Transform>())
      waypoint.emplace_back(t);
  }
}

void BirdAIScript::onUpdate() {
  engine::Animation* anim = animation_.get();
  engine::NavAgent* nav = agent.get();
  switch (Anim) {
    case AnimState::walk: {
      if (!WayPointContainer) break;
      if (anim) anim->crossFade(AnimationWalk);
      if (nav) nav->speed = WalkSpeed;
      // Index 0 is the container itself, which is never visited.
      if (waypointIndex >= static_cast<int>(waypoint.size())) break;
      engine::Transform* goal = waypoint[static_cast<std::size_t>(waypointIndex)].get();
      if (!goal) break;
      distance = engine::distance(transform().position(), goal->position());
      // The destination is set anew each frame, so a waypoint that moves is still followed. A
      // distance of exactly 3 m does not yet count as arrival.
      if (distance >= kArrivalDistance) {
        if (nav) nav->setDestination(goal->position());
      } else {
        // Wraps to 1 to skip the container: with three waypoints the list holds four entries and
        // the index runs 1, 2, 3, 1. The new destination is set in the next update.
        waypointIndex = waypointIndex + 1 < static_cast<int>(waypoint.size()) ? waypointIndex + 1 : 1;
      }
      break;
    }
    case AnimState::Idle:
      if (anim) anim->crossFade(AnimationIdle);
      if (nav) nav->setStopped(true);
      break;
    case AnimState::run:
      if (!CanFly) break;
      if (nav) {
        // Idle and Alert stop the agent, so it has to be released before it can flee.
        nav->setStopped(false);
        nav->speed = RunSpeed;
      }
      if (engine::Transform* to = RunPoint.get()) {
        distance = engine::distance(transform().position(), to->position());
        if (nav) nav->setDestination(to->position());
      }
      if (anim) {
        anim->crossFade(AnimationFly);
        anim->setSpeed(AnimationFly, kFlySpeed);
      }
      break;
    case AnimState::Alert:
      // A bird that cannot fly gets no takeoff scheduled here, and its agent and clip stay as they
      // are.
      if (!CanFly) break;
      if (nav) nav->setStopped(true);
      invoke("ActivateRun", kAlertSeconds);
      break;
  }
}

void BirdAIScript::ActivateRun() { Anim = AnimState::run; }

void BirdAIScript::OneShotInvoke() { deadState = DeadState::OneShot; }

void BirdAIScript::Death() {
  if (deadState == DeadState::TwoShot) {
    // The upper bound is left out, so the draw is 0 or 1: on 1 the bird flees at once, on 0 it
    // stands alert first.
    Anim = engine::random().range(0, 2) == 1 ? AnimState::run : AnimState::Alert;
    // Until this delayed call lowers the state to OneShot, further Death() calls land in this
    // branch again and redraw the reaction instead of removing the bird.
    invoke("OneShotInvoke", kSecondShotSeconds);
    return;
  }
  runtime().destroy(entity());
}

}  // namespace game
