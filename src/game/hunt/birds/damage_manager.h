#pragma once
// Health and death of a flying bird. "Damage" messages from the rifle's rays lower its
// health; the ballistics package's any-hit event marks it when a simulated bullet
// strikes it. It dies once both have happened, in either order: it drops under gravity
// with a burst, plays its death clip and sound, raises the kill counters and saves,
// spawns its effect and is removed five seconds later.
#include <string>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"
#include "sdk/ballistics/ballistics_events.h"

namespace game {

class DamageManager : public engine::Component {
 public:
  float hitpoints = 100;
  std::string explosion;  // effect template spawned at death
  float radius = 3;       // death burst radius, metres
  float power = 100;      // death burst force
  engine::Ref<engine::Entity> bird;  // the model holding the animation component
  std::string death;       // death clip played on `bird`
  std::string deathsound;  // played once on this entity's audio source at death

  // Message handler: health −= damage.
  void Damage(float damage);
  // Any-hit subscriber: marks the bird when the bullet's hit transform is its own.
  void OnAnyHit(const sdk::BulletHit& hit);

  bool isDead() const { return m_isDead; }         // struck by a simulated bullet
  bool deathPending() const { return isdeath; }    // struck, death not yet run

  void onStart() override;
  void onEnable() override;
  void onDisable() override;
  void onUpdate() override;

  static void describe(engine::Describe<DamageManager>& d);

 private:
  void runDeath();

  bool m_isDead = false;
  bool isdeath = false;
  sdk::AnyHitSubscription subscription_ = 0;
  std::size_t loggedCount_ = static_cast<std::size_t>(-1);
};

}  // namespace game
