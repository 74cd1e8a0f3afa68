#include "game/hunt/creatures/creeper.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/media/animator.h"
#include "engine/media/audio_source.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace game {
namespace {

constexpr float kAttackDamage = 50;
constexpr float kPushRadius = 1;     // metres around the hit point
constexpr float kPushForce = 120;    // newtons
constexpr float kEyeLift = 0.5f;     // the creature looks at the player's chest
constexpr float kFeelerLift = 1;     // feelers leave at knee-to-hip height
constexpr float kWallTurn = 50;      // degrees per turn, scaled by the turn factor
constexpr float kChaseTurnRate = 3;  // blend per second toward the player
constexpr float kPitchBase = 0.9f;   // pain sounds play at 0.9..1.0
constexpr float kPitchSpread = 0.1f;

}  // namespace

void creeper::describe(engine::Describe<creeper>& d) {
  d.field("wanderRadius", &creeper::wanderRadius)
      .field("wanderTimer", &creeper::wanderTimer)
      .field("hitpoints", &creeper::hitpoints)
      .field("spawnobject", &creeper::spawnobject)
      .field("walkspeed", &creeper::walkspeed)
      .field("runspeed", &creeper::runspeed)
      .field("viewangle", &creeper::viewangle)
      .field("viewdistance", &creeper::viewdistance)
      .field("attackdistance", &creeper::attackdistance)
      .field("hurtSounds", &creeper::hurtSounds)
      .field("mask", &creeper::mask)
      .field("walltreshold", &creeper::walltreshold)
      .method("Damage", &creeper::Damage)
      .method("hitvector", &creeper::hitvector)
      .method("Attack", &creeper::Attack)
      .method("dowander", &creeper::dowander);
}

void creeper::onCreate() {
  animator = getComponent<engine::Animator>();
  agent = getComponent<engine::NavAgent>();
  player = engine::runtime().findWithTag("Player");
  myaudio = getComponent<engine::AudioSource>();
  timer = wanderTimer;
  if (!agent) engine::logError("{}: no navigation agent; it cannot move", describeSelf());
}

void creeper::onStart() {
  // Creation hooks run entity by entity as a scene loads, so a player placed later in the
  // scene is not yet found at creation; by the first frame every entity is there.
  if (!player) player = engine::runtime().findWithTag("Player");
  startposition = transform().position();
  oldhitpoints = hitpoints;
}

void creeper::Damage(float damage) {
  engine::AudioSource* audio = myaudio.get();
  // Needs two clips: the one just played waits at index 0 while another is drawn.
  if (audio && !audio->isPlaying() && hitpoints >= 0 && hurtSounds.size() >= 2) {
    const int i = engine::random().range(1, static_cast<int>(hurtSounds.size()));
    audio->setClip(hurtSounds[static_cast<std::size_t>(i)]);
    audio->setPitch(kPitchBase + kPitchSpread * engine::random().value());
    audio->play();
    std::swap(hurtSounds[0], hurtSounds[static_cast<std::size_t>(i)]);
  }
  hitpoints -= damage;
}

void creeper::hitvector(engine::Vec3 davector) {
  hitreactionVector = davector;
}

void creeper::Attack() {
  if (engine::Entity* target = player.get())
    engine::runtime().sendMessageUpwards(*target, "Damage", kAttackDamage);
}

void creeper::onUpdate() {
  engine::Animator* anim = animator.get();
  engine::NavAgent* nav = agent.get();
  engine::Transform& t = transform();
  if (anim) {
    const float speed = nav ? engine::magnitude(nav->velocity()) : 0.0f;
    anim->setFloat("speed", speed / walkspeed);
    const bool hit = hitpoints != oldhitpoints;
    anim->setBool("gethit", hit);
  }
  oldhitpoints = hitpoints;
  if (hitpoints <= 0) {
    die();
    return;
  }
  if (engine::Entity* target = player.get()) {
    const engine::Vec3 toPlayer =
        target->transform().position() + engine::Vec3(0, kEyeLift, 0) - t.position();
    const float distance = engine::magnitude(toPlayer);
    const bool seen = engine::angle(toPlayer, t.forward()) < viewangle && distance <= viewdistance;
    if (seen && distance <= attackdistance) {
      if (nav) nav->stop();
      if (anim) anim->setBool("attack", true);
      return;
    }
    if (seen) {
      if (nav) {
        nav->speed = runspeed;
        nav->resume();
        nav->setDestination(target->transform().position());
      }
      // The yaw-only part of the look rotation, its x and z zeroed and left unnormalised:
      // the blend normalises the result.
      engine::Quat yaw = engine::lookRotation(toPlayer);
      yaw.x = 0;
      yaw.z = 0;
      if (glm::length(yaw) > engine::kEpsilonLength)
        t.setRotation(engine::nlerp(t.rotation(), yaw, kChaseTurnRate * engine::deltaTime()));
    } else {
      dowander();
    }
  } else {
    dowander();
  }
  if (anim) anim->setBool("attack", false);
}

void creeper::die() {
  engine::Transform& t = transform();
  if (!spawnobject.empty()) engine::runtime().instantiate(spawnobject, t.position(), t.rotation());
  for (engine::Collider* collider :
       engine::physics::overlapSphere(hitreactionVector, kPushRadius)) {
    engine::Rigidbody* body = collider->attachedRigidbody();
    if (!body) continue;
    const engine::Vec3 away = engine::normalize(body->transform().position() - hitreactionVector);
    body->addForceAtPosition(away * kPushForce, hitreactionVector);
  }
  engine::runtime().destroy(entity());
}

void creeper::turn(float k) {
  engine::Transform& t = transform();
  const float factor = engine::clamp(2 * engine::deltaTime(), 0, 1);
  const engine::Vec3 e = t.localEulerAngles();
  t.setLocalEulerAngles(engine::lerp(e, engine::Vec3(e.x, e.y + k, e.z), factor));
}

void creeper::dowander() {
  engine::NavAgent* nav = agent.get();
  engine::Transform& t = transform();
  if (nav) nav->resume();
  const engine::Vec3 from = t.position() + engine::Vec3(0, kFeelerLift, 0);
  auto feeler = [&](const engine::Vec3& direction) {
    return engine::physics::raycast(from, engine::normalize(direction), walltreshold, mask)
        .has_value();
  };
  // The side feelers only matter with a wall ahead, so in the open one ray is cast.
  const bool ahead = feeler(t.forward());
  const bool right = ahead && feeler(t.inverseTransformDirection(t.right()));
  const bool left = ahead && feeler(t.inverseTransformDirection(-t.right()));
  auto rotationUpdates = [&](bool on) {
    if (nav) nav->updateRotation = on;
  };

  // The first check turns once; a wall on one side as well turns the same way again, so
  // a corner is left twice as fast.
  if (ahead) {
    if (right) {
      turn(-kWallTurn);
    } else {
      rotationUpdates(false);
      turn(kWallTurn);
    }
    rotationUpdates(false);
  }
  if (ahead && right) {
    rotationUpdates(false);
    turn(-kWallTurn);
  } else if (ahead && left) {
    rotationUpdates(false);
    turn(kWallTurn);
  } else {
    rotationUpdates(true);
  }

  timer += engine::deltaTime();
  if (nav) nav->speed = walkspeed;
  if (timer >= wanderTimer) {
    // No walkable point near the draw: the current goal stays.
    if (auto goal = RandomNavSphere(startposition, wanderRadius, -1); goal && nav)
      nav->setDestination(*goal);
    timer = 0;
  }
}

std::optional<engine::Vec3> creeper::RandomNavSphere(engine::Vec3 origin, float dist,
                                                     int /*layermask*/) {
  const engine::Vec3 draw = origin + engine::random().insideUnitSphere() * dist;
  return engine::NavMesh::current().samplePosition(draw, dist);
}

}  // namespace game
