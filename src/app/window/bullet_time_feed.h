#pragma once
// Feeds the renderer's bullet time from the ballistics package: each drawn frame, the
// bullet the package says is headed for an active bullet-time marker (the game marks only
// the last target of a level). Reads the package; changes nothing.
#include <cstdint>

#include "engine/core/ref.h"
#include "render/bullet_time.h"
#include "sdk/ballistics/ballistics_manager.h"

namespace engine {
class Runtime;
}

namespace app {

class BulletTimeFeed {
 public:
  // render::BulletTimeSource: false when no bullet is headed for an active marker.
  bool operator()(engine::Runtime& runtime, render::BulletTimeCue& cue);

 private:
  engine::Ref<sdk::BallisticsManager> manager_;
  std::int64_t searchedFrame_ = -1000;
};

}  // namespace app
