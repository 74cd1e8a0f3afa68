#include "game/hunt/animals/damage_manager_deer.h"

#include "engine/core/class_state.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/media/animation.h"
#include "engine/media/audio_source.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/rigidbody.h"
#include "game/state/data_centre.h"
#include "sdk/weaponkit/raycast_firer.h"

namespace game {
namespace {

constexpr float kStartWalkSpeed = 3;  // replaced by the walk speed in the first frame step
constexpr float kWalkSpeed = 2;
constexpr float kRunSpeed = 8;
constexpr float kCorpseLifetime = 3;  // seconds; the corpse still counts as a target meanwhile
constexpr const char* kEscapeTag = "reach";

// The animal that reported a missing escape point. The others stay quiet while it lives,
// so a scene without one logs a single error instead of one per animal.
engine::Ref<DamageManagerDeer> missingEscapeReporter;
const bool kResetRegistered = engine::registerClassReset([] { missingEscapeReporter.reset(); });

}  // namespace

void DamageManagerDeer::describe(engine::Describe<DamageManagerDeer>& d) {
  d.field("hitpoints", &DamageManagerDeer::hitpoints)
      .field("explosion", &DamageManagerDeer::explosion)
      .field("death", &DamageManagerDeer::death)
      .field("run", &DamageManagerDeer::run)
      .field("walk", &DamageManagerDeer::walk)
      .field("deathsound", &DamageManagerDeer::deathsound)
      .field("iswalk", &DamageManagerDeer::iswalk)
      .method("Damage", &DamageManagerDeer::Damage)
      .method("Death", &DamageManagerDeer::Death);
}

void DamageManagerDeer::findEscapePoint() {
  targetpos = engine::runtime().findWithTag(kEscapeTag);
}

void DamageManagerDeer::onCreate() {
  (void)kResetRegistered;
  agent_ = getComponent<engine::NavAgent>();
  animation_ = getComponent<engine::Animation>();
  findEscapePoint();
}

void DamageManagerDeer::onStart() {
  if (iswalk) headForEscape(kStartWalkSpeed, walk);
  setMarker(false);
  // Looked up again now that every component of the scene has been created: the escape
  // point may have been chosen (and the others deactivated) after this animal was made.
  findEscapePoint();
  if (!targetpos && !missingEscapeReporter) {
    missingEscapeReporter = this;
    engine::logError(
        "{}: no active entity tagged \"{}\": the animals have no escape point and stay where they "
        "are",
        describeSelf(), kEscapeTag);
  }
}

void DamageManagerDeer::onEnable() {
  subscription_ = sdk::BulletEvents::subscribeAnyHit(
      [ref = engine::Ref<DamageManagerDeer>(this)](const sdk::BulletHit& hit) {
        if (DamageManagerDeer* self = ref.get()) self->OnAnyHit(hit);
      });
}

void DamageManagerDeer::onDisable() {
  sdk::BulletEvents::unsubscribeAnyHit(subscription_);
  subscription_ = 0;
}

void DamageManagerDeer::Damage(float damage) {
  hitpoints -= damage;
}

void DamageManagerDeer::OnAnyHit(const sdk::BulletHit& hit) {
  if (!m_isDead && hit.hitTransform.get() == &transform()) m_isDead = true;
}

void DamageManagerDeer::setMarker(bool active) {
  if (auto* marker = getComponent<sdk::BulletTimeTarget>()) marker->active = active;
}

void DamageManagerDeer::headForEscape(float speed, const std::string& clip) {
  engine::NavAgent* agent = agent_.get();
  if (agent) agent->speed = speed;
  if (isdeath) return;
  if (engine::Animation* anim = animation_.get(); anim && !clip.empty()) anim->crossFade(clip);
  if (agent && agent->enabled())
    if (engine::Entity* target = targetpos.get())
      agent->setDestination(target->transform().position());
}

void DamageManagerDeer::onUpdate() {
  // The last target may be followed in bullet time.
  if (runtime().countWithTag("Animal") <= 1) setMarker(true);
  if (iswalk) headForEscape(kWalkSpeed, walk);
  // After the level's first shot every living animal runs, standing ones included; this
  // overrides the walk of the step above in the same frame.
  if (sdk::RaycastFirer::shotFired) headForEscape(kRunSpeed, run);
  if (hitpoints <= 0 && !isdeath) {
    engine::logInfo("death2");
    if (m_isDead) {
      Death();
      isdeath = true;
      if (auto* audio = getComponent<engine::AudioSource>(); audio && !deathsound.empty())
        audio->playOneShot(deathsound);
    }
  }
}

void DamageManagerDeer::Death() {
  if (auto* body = getComponent<engine::Rigidbody>()) body->isKinematic = true;
  if (auto* audio = getComponent<engine::AudioSource>(); audio && !deathsound.empty())
    audio->playOneShot(deathsound);
  if (engine::NavAgent* agent = agent_.get()) agent->setEnabled(false);
  engine::logInfo("death");
  DataCentre::BirdHunted += 1;
  DataCentre::HuntCount += 1;
  DataCentre::Save();
  if (engine::Animation* anim = animation_.get(); anim && !death.empty()) anim->crossFade(death);
  if (!explosion.empty())
    runtime().instantiate(explosion, transform().position(), engine::Quat(1, 0, 0, 0));
  runtime().destroy(entity(), kCorpseLifetime);
}

}  // namespace game
