/*
 * Turns contact with the escape point into a lost level: both contact callbacks feed touched(),
 * which filters by tag and then reports to the HUD. The movement helpers use the agent that
 * onStart() looked up and leave navigation alone while that reference is empty.
 */
#include "game/hunt/animals/deer_run.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/media/animation.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "game/hunt/common/hunt_hud.h"

namespace game {

void DeerRun::describe(engine::Describe<DeerRun>& d) {
  d.method("MoveToDestination", &DeerRun::MoveToDestination)
      .method("stopagent", &DeerRun::stopagent);
}

void DeerRun::onStart() {
  navMeshAgent = getComponent<engine::NavAgent>();
}

void DeerRun::MoveToDestination(engine::Vec3 targetDestinat) {
  if (engine::NavAgent* agent = navMeshAgent.get()) agent->setDestination(targetDestinat);
}

void DeerRun::stopagent() {
  if (engine::NavAgent* agent = navMeshAgent.get()) {
    agent->stop();
    agent->resetPath();
  }
  // Stands outside the agent check, so the clip stops even on an animal without a navigation
  // agent.
  if (auto* anim = getComponent<engine::Animation>()) anim->stop("Run Fast");
}

void DeerRun::onCollisionEnter(const engine::Collision& collision) {
  if (collision.entity) touched(*collision.entity);
}

void DeerRun::onTriggerEnter(engine::Collider& other) {
  touched(other.entity());
}

void DeerRun::touched(engine::Entity& other) {
  if (!other.compareTag("reach")) return;
  // The HUD is searched for at the first contact that passes the tag test and then kept; while the
  // reference is empty, each such contact searches again.
  if (!hudmenuController) hudmenuController = engine::runtime().findFirst<HuntHud>();
  engine::logInfo("xxxxxxxxxxxxxxxxxxxxxxxxxxxover");
  if (HuntHud* hud = hudmenuController.get()) hud->OnLevelFailed();
}

}  // namespace game
