/*
 * Finds the ballistics manager, remembers it between frames and copies its current bullet-time
 * shot into the renderer's cue. Whenever the result is false the cue is left untouched, so the
 * caller must not read it then.
 */
#include "app/window/bullet_time_feed.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"

namespace app {
namespace {

// Scenes without a ballistics manager (menus) are searched again this often, in frames,
// rather than every frame.
constexpr std::int64_t kSearchEvery = 30;

}  // namespace

bool BulletTimeFeed::operator()(engine::Runtime& runtime, render::BulletTimeCue& cue) {
  sdk::BallisticsManager* manager = manager_.get();
  const std::int64_t frame = runtime.clock().frameCount;
  // searchedFrame_ starts at -1000, so a call at frame 0 searches at once; a miss at frame 100
  // puts off the next search until frame 130.
  if (!manager && frame - searchedFrame_ >= kSearchEvery) {
    searchedFrame_ = frame;
    manager = runtime.findFirst<sdk::BallisticsManager>();
    manager_ = manager;
  }
  if (!manager || !manager->isActiveAndEnabled()) return false;
  const std::optional<sdk::BulletTimeShot> shot = manager->bulletTime();
  if (!shot) return false;
  const sdk::BulletTimeTarget* marker = shot->target.get();
  if (!marker) return false;
  cue.bullet = shot->bullet;
  cue.position = shot->position;
  cue.velocity = shot->velocity;
  cue.timeToStrike = shot->timeToStrike;
  // Points into the marker's entity, so it is valid only while that entity lives.
  cue.target = &marker->entity().transform();
  cue.origin = shot->origin;
  return true;
}

}  // namespace app
