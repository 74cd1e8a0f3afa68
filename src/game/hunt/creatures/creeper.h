#pragma once
// A creature on the navigation mesh that can hurt the player. It wanders around its
// spawn point (steering away from walls with three feelers), chases the player once the
// player is inside its view cone and range, and attacks at close range; the attack
// animation calls Attack, which deals 50 to the player. The rifle's rays lower its health
// ("Damage") and tell it where it was hit ("hitvector"); at zero health it is replaced by
// its `spawnobject` template and nearby bodies are pushed away from the hit point.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"
#include "engine/math/math.h"

namespace engine {
class Animator;
class AudioSource;
class NavAgent;
}  // namespace engine

namespace game {

class creeper : public engine::Component {
 public:
  float wanderRadius = 10;  // metres around the spawn point for new wander goals
  float wanderTimer = 5;    // seconds between wander goals
  float hitpoints = 100;
  std::string spawnobject;  // template spawned in the creature's place at death
  float walkspeed = 2;      // wander speed; also the divisor of the animator's "speed"
  float runspeed = 5;       // chase speed
  float viewangle = 60;     // half-angle of the view cone, degrees
  float viewdistance = 20;  // sight range, metres
  float attackdistance = 1.5f;
  std::vector<std::string> hurtSounds;  // pain sounds; index 0 holds the last one played
  std::uint32_t mask = 0;               // layers that count as walls
  float walltreshold = 2;               // length of the wall feelers, metres

  // Message handlers from the rifle's rays.
  void Damage(float damage);
  void hitvector(engine::Vec3 davector);
  // Animation-event handler of the attack clip: "Damage" 50 to the player and its parents.
  void Attack();
  // The wander step: wall avoidance, then a new goal every `wanderTimer` seconds.
  void dowander();
  // A random navigation-mesh point within `dist` of a random point of the sphere of
  // radius `dist` around `origin`; nullopt when the mesh has none there. The mesh has a
  // single area kind, so `layermask` (−1: all areas) selects nothing further.
  static std::optional<engine::Vec3> RandomNavSphere(engine::Vec3 origin, float dist,
                                                     int layermask);

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;

  static void describe(engine::Describe<creeper>& d);

 private:
  void die();
  // Turns the yaw by k × clamp(2 × frame time, 0, 1) degrees.
  void turn(float k);

  engine::Ref<engine::NavAgent> agent;
  float timer = 0;  // seconds since the last wander goal
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Entity> player;
  engine::Ref<engine::AudioSource> myaudio;
  float oldhitpoints = 0;
  engine::Vec3 hitreactionVector{0.0f};
  engine::Vec3 startposition{0.0f};
};

}  // namespace game
