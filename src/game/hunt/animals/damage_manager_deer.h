#pragma once
// Health, flight and death of a ground animal. Walking animals head for the escape point
// from the start; once the level's first shot has been fired every living animal runs
// for it. The animal dies only when the rifle's "Damage" messages have used up its
// health AND a simulated bullet has struck it, in either order: the kill raises the kill
// counters, saves, and the corpse (still a target) is removed three seconds later.
#include <string>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"
#include "sdk/ballistics/ballistics_events.h"

namespace engine {
class NavAgent;
class Animation;
}  // namespace engine

namespace game {

class DamageManagerDeer : public engine::Component {
 public:
  float hitpoints = 100;
  std::string explosion;  // effect template spawned at death (identity rotation)
  std::string death;      // clips cross-faded on the animal's animation component
  std::string run;
  std::string walk;
  std::string deathsound;  // started twice in the frame of death
  bool iswalk = false;     // walks to the escape point from the start

  // Message handler: health −= damage.
  void Damage(float damage);
  // Any-hit subscriber: marks the animal when the bullet's hit transform is its own.
  void OnAnyHit(const sdk::BulletHit& hit);
  // The death: kinematic, sound, agent off, counters saved, clip, effect, removal in 3 s.
  void Death();

  bool isDead() const { return m_isDead; }  // struck by a simulated bullet
  bool hasDied() const { return isdeath; }  // the death has run
  engine::Entity* escapePoint() const { return targetpos.get(); }

  void onCreate() override;
  void onStart() override;
  void onEnable() override;
  void onDisable() override;
  void onUpdate() override;

  static void describe(engine::Describe<DamageManagerDeer>& d);

 private:
  void findEscapePoint();
  void headForEscape(float speed, const std::string& clip);
  void setMarker(bool active);

  bool isdeath = false;
  engine::Ref<engine::Entity> targetpos;
  bool m_isDead = false;
  sdk::AnyHitSubscription subscription_ = 0;
  engine::Ref<engine::NavAgent> agent_;
  engine::Ref<engine::Animation> animation_;
};

}  // namespace game
