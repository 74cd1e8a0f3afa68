#pragma once
// An animal's escape: touching the escape point (tagged "reach") fails the level through
// the HUD. Also the agent helpers the animal's clips and scripts call.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"
#include "engine/math/math.h"

namespace engine {
class NavAgent;
class Entity;
}  // namespace engine

namespace game {

class HuntHud;

class DeerRun : public engine::Component {
 public:
  // Makes the point the agent's destination (when the agent has been found).
  void MoveToDestination(engine::Vec3 targetDestinat);
  // Animation-event handler: stops the agent, clears its path, stops "Run Fast".
  void stopagent();

  void onStart() override;
  // The escape point may be authored as a solid body or as a trigger volume.
  void onCollisionEnter(const engine::Collision& collision) override;
  void onTriggerEnter(engine::Collider& other) override;

  static void describe(engine::Describe<DeerRun>& d);

 private:
  void touched(engine::Entity& other);

  engine::Ref<engine::NavAgent> navMeshAgent;
  engine::Ref<HuntHud> hudmenuController;
};

}  // namespace game
