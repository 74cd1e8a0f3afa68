/*
 * Gathers two independent signs of a kill and acts once both are there: Damage() lowers the
 * health, OnAnyHit() records the bullet strike, and onUpdate() compares the two and calls
 * runDeath(). Because the test sits in the update, the signs may arrive in either order or in
 * different frames. The hit subscription lasts from onEnable() to onDisable(), so strikes are
 * noticed only in between.
 */
#include "game/hunt/birds/damage_manager.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/media/animation.h"
#include "engine/media/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "game/hunt/birds/flying_bird_ai.h"
#include "game/state/data_centre.h"

namespace game {
namespace {

constexpr float kDeadMass = 500;
constexpr float kBurstUpwardModifier = 3;
constexpr float kCorpseLifetime = 5;  // seconds; the corpse still counts as a target meanwhile
// A shot bird falls head over heels, rolling a little: radians per second about its own
// side and forward axes.
constexpr engine::Vec3 kTumble{7.0f, 0.0f, 3.0f};

}  // namespace

void DamageManager::describe(engine::Describe<DamageManager>& d) {
  d.field("hitpoints", &DamageManager::hitpoints)
      .field("explosion", &DamageManager::explosion)
      .field("radius", &DamageManager::radius)
      .field("power", &DamageManager::power)
      .field("bird", &DamageManager::bird)
      .field("death", &DamageManager::death)
      .field("deathsound", &DamageManager::deathsound)
      .method("Damage", &DamageManager::Damage);
}

void DamageManager::onStart() {
  if (auto* marker = getComponent<sdk::BulletTimeTarget>()) marker->active = false;
}

void DamageManager::onEnable() {
  subscription_ = sdk::BulletEvents::subscribeAnyHit(
      [ref = engine::Ref<DamageManager>(this)](const sdk::BulletHit& hit) {
        if (DamageManager* self = ref.get()) self->OnAnyHit(hit);
      });
}

void DamageManager::onDisable() {
  sdk::BulletEvents::unsubscribeAnyHit(subscription_);
  subscription_ = 0;
}

void DamageManager::Damage(float damage) { hitpoints -= damage; }

void DamageManager::OnAnyHit(const sdk::BulletHit& hit) {
  // Only the first strike counts. A later one would set isdeath again, and the death would run a
  // second time on the corpse.
  if (m_isDead) return;
  if (hit.hitTransform.get() == &transform()) {
    m_isDead = true;
    isdeath = true;
  }
}

void DamageManager::onUpdate() {
  const std::size_t animals = runtime().countWithTag("Animal");
  // The last target may be followed in bullet time.
  if (animals <= 1)
    if (auto* marker = getComponent<sdk::BulletTimeTarget>()) marker->active = true;
  // Logged when it changes rather than every frame, so the log stays readable.
  if (animals != loggedCount_) {
    // loggedCount_ starts at the largest size_t value, so the first update logs its count even
    // when that is zero.
    loggedCount_ = animals;
    engine::logInfo("Animal count {}", animals);
  }
  // Two Damage(50) calls bring 100 down to 0, which already passes, but the death still waits for
  // the strike.
  if (hitpoints <= 0 && isdeath && m_isDead) {
    runDeath();
    // Clearing the flag makes the death run once: the health stays at or below zero and m_isDead
    // stays set while the corpse remains.
    isdeath = false;
  }
}

void DamageManager::runDeath() {
  // FlyingBirdAI writes position and rotation in each update, so it has to be off before physics
  // can carry the fall.
  if (auto* ai = getComponent<FlyingBirdAI>()) ai->setEnabled(false);
  auto* body = getComponent<engine::Rigidbody>();
  if (body) {
    body->useGravity = true;
    body->mass = kDeadMass;
  }
  if (engine::Entity* model = bird.get()) {
    if (auto* anim = model->getComponent<engine::Animation>()) {
      anim->stop("fly");
      if (!death.empty()) anim->play(death);
    }
  }
  if (body) {
    body->addExplosionForce(power, transform().position(), radius, kBurstUpwardModifier);
    // Turning kTumble by the bird's rotation changes rates about its own axes into world ones, so
    // the fall looks alike whichever way it was flying.
    body->setAngularVelocity(transform().rotation() * kTumble);
  }
  if (auto* audio = getComponent<engine::AudioSource>(); audio && !deathsound.empty())
    audio->playOneShot(deathsound);
  DataCentre::BirdHunted += 1;
  DataCentre::HuntCount += 1;
  // Comes after both counters are raised, so the save includes this kill in each of them.
  DataCentre::Save();
  if (!explosion.empty())
    runtime().instantiate(explosion, transform().position(), engine::Quat(1, 0, 0, 0));
  runtime().destroy(entity(), kCorpseLifetime);
}

}  // namespace game
