/*
 * Turns bullet hits and kills into short on-screen and audible feedback. Hits arrive through an
 * event subscription held while the component is enabled, whereas kills are found by comparing the
 * hunt counter between frames. Both start countdowns that the frame step runs down to hide the
 * marker and the banner.
 */
#include "game/hunt/hud/hit_feedback.h"

#include "engine/core/runtime.h"
#include "engine/media/audio_source.h"
#include "game/state/data_centre.h"

namespace game {
namespace {

constexpr std::string_view kTargetTag = "Animal";

// The bullet may strike a child part of the target, so the walk goes up through the parents until
// a tagged entity or the root is passed.
bool onTarget(const engine::Transform* t) {
  for (; t; t = t->parent())
    if (t->entity().tag() == kTargetTag) return true;
  return false;
}

}  // namespace

void HitFeedback::describe(engine::Describe<HitFeedback>& d) {
  d.field("hitMarker", &HitFeedback::hitMarker)
      .field("killBanner", &HitFeedback::killBanner)
      .field("audio", &HitFeedback::audio)
      .field("hitSound", &HitFeedback::hitSound)
      .field("killSound", &HitFeedback::killSound)
      .field("markerSeconds", &HitFeedback::markerSeconds)
      .field("bannerSeconds", &HitFeedback::bannerSeconds)
      .field("hits", &HitFeedback::hits)
      .field("kills", &HitFeedback::kills);
}

void HitFeedback::onEnable() {
  // The callback holds a Ref and not a bare pointer, so a hit reported after this component is
  // gone is ignored.
  subscription_ = sdk::BulletEvents::subscribeAnyHit(
      [ref = engine::Ref<HitFeedback>(this)](const sdk::BulletHit& hit) {
        if (HitFeedback* self = ref.get()) self->onHit(hit);
      });
}

void HitFeedback::onDisable() {
  sdk::BulletEvents::unsubscribeAnyHit(subscription_);
  subscription_ = 0;
  show(hitMarker.get(), false);
  show(killBanner.get(), false);
}

void HitFeedback::show(engine::Entity* e, bool shown) {
  if (e && e->activeSelf() != shown) e->setActive(shown);
}

void HitFeedback::onHit(const sdk::BulletHit& hit) {
  if (!onTarget(hit.hitTransform.get())) return;
  ++hits;
  // Another hit restarts the full time; it does not add to what is left.
  markerLeft_ = markerSeconds;
  show(hitMarker.get(), true);
  if (engine::AudioSource* a = audio.get(); a && !hitSound.empty()) a->playOneShot(hitSound);
}

void HitFeedback::onUpdate() {
  // Every death adds one to the hunt counter and saves; the level set-up reloads it, so
  // the first frame only takes note of where it stands.
  if (huntedSeen_ >= 0 && DataCentre::BirdHunted > huntedSeen_) {
    // If the counter goes from 4 to 6 within one frame, kills rises by 2 but the banner and chime
    // play once.
    kills += DataCentre::BirdHunted - huntedSeen_;
    bannerLeft_ = bannerSeconds;
    show(killBanner.get(), true);
    if (engine::AudioSource* a = audio.get(); a && !killSound.empty()) a->playOneShot(killSound);
  }
  // Stored even when the counter has dropped, so a reload to a lower value becomes the new
  // baseline.
  huntedSeen_ = DataCentre::BirdHunted;

  // Unscaled time lets the marker and banner expire even while the time scale is 0.
  const float dt = engine::unscaledDeltaTime();
  // The first test makes the hide happen once, on the frame that crosses zero. From 0.25 with 0.1
  // s frames the value goes 0.15, 0.05, -0.05, and the third frame hides the marker.
  if (markerLeft_ > 0 && (markerLeft_ -= dt) <= 0) show(hitMarker.get(), false);
  if (bannerLeft_ > 0 && (bannerLeft_ -= dt) <= 0) show(killBanner.get(), false);
}

}  // namespace game
