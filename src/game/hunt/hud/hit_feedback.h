#pragma once
// What tells the hunter a shot told: a hit marker and a tick for every bullet that strikes
// a target, and a banner and a two-note chime for every kill. Hits come from the
// ballistics package's any-hit event (a struck transform on or under an entity tagged
// "Animal"); kills from the hunt counter of the game state, which every death raises.
#include <string>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/type_info.h"
#include "sdk/ballistics/ballistics_events.h"

namespace engine {
class AudioSource;
}

namespace game {

class HitFeedback final : public engine::Component {
 public:
  engine::Ref<engine::Entity> hitMarker;   // shown for `markerSeconds` after a hit
  engine::Ref<engine::Entity> killBanner;  // shown for `bannerSeconds` after a kill
  engine::Ref<engine::AudioSource> audio;  // plays the two sounds
  std::string hitSound = "hit_marker";
  std::string killSound = "kill_confirm";
  float markerSeconds = 0.25f;
  float bannerSeconds = 1.5f;

  // Counts, for tests and scripts.
  int hits = 0;
  int kills = 0;

  void onEnable() override;
  void onDisable() override;
  void onUpdate() override;

  static void describe(engine::Describe<HitFeedback>& d);

 private:
  void onHit(const sdk::BulletHit& hit);
  static void show(engine::Entity* e, bool shown);

  sdk::AnyHitSubscription subscription_ = 0;
  int huntedSeen_ = -1;  // the counter at the last frame; -1 before the first
  float markerLeft_ = 0, bannerLeft_ = 0;
};

}  // namespace game
