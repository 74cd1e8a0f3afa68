#pragma once
// Bullet time: when a fired bullet is going to strike the last target, the view leaves
// the player, rides behind the bullet in slow motion to the hit, holds on the target for
// a moment and cuts back to the player.
//
// It is presentation only. The game runs on at its own pace (time scale untouched, so the
// hunt sees the same hits, kills and coins): the camera replays the bullet's flight as
// recorded from the ballistics package's reports, stretched over real time, and the
// target is drawn at the poses it had while the bullet flew, so the two meet on screen
// where they met in the game.
#include <array>
#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "render/camera.h"

namespace render {

struct BulletTimeOptions {
  bool enabled = true;
  float playbackRate = 0.05f;     // game seconds of flight shown per real second
  float minFollowSeconds = 1.2f;  // real seconds of the ride, at least (short shots)
  float maxFollowSeconds = 2.6f;  // and at most (long shots play faster)
  float holdSeconds = 1.1f;       // real seconds on the target after the hit
  float chaseDistance = 0.2f;     // metres behind the bullet
  float fieldOfView = 48.0f;      // degrees, vertical
  float bulletScale = 1.0f;       // 1: the rifle bullet at its true size
};

// What the ballistics package reports in a frame about the bullet headed for an active
// bullet-time marker.
struct BulletTimeCue {
  std::uint64_t bullet = 0;   // the package's bullet id (0: none)
  engine::Vec3 position{0};   // metres, world
  engine::Vec3 velocity{0};   // m/s
  float timeToStrike = 0;     // game seconds of flight left
  engine::Ref<engine::Transform> target;  // what it will strike
  engine::Ref<engine::Transform> origin;  // the weapon's muzzle, if known
};

class BulletTimeCamera {
 public:
  enum class Phase { Idle, Follow, Hold };

  explicit BulletTimeCamera(const BulletTimeOptions& options = {}) : options_(options) {}

  // Turning it off mid-sequence returns the view to the player at once.
  void setOptions(const BulletTimeOptions& options);
  const BulletTimeOptions& options() const { return options_; }

  // Once per drawn frame before drawing: `cue` is this frame's report (nullptr: none),
  // `gameTime` the game clock and `realDelta` the real seconds since the last call.
  void update(const BulletTimeCue* cue, double gameTime, float realDelta);
  void reset();

  Phase phase() const { return phase_; }
  bool active() const { return phase_ != Phase::Idle; }
  std::uint64_t bullet() const { return bullet_; }

  // The view while active; `base` (the main camera) gives the far plane.
  Camera view(const Camera& base) const;
  // Shown bullet while following: its model matrix (scaled by bulletScale).
  bool bulletMatrix(engine::Mat4& out) const;
  // The game moment being shown (game clock seconds); the target's poses play at it.
  double replayTime() const;
  // Where the shown bullet was `secondsBack` game seconds earlier (for its trail).
  engine::Vec3 bulletPositionAgo(float secondsBack) const;
  // The draw matrix of `t` when it belongs to the target: its world matrix carried along
  // with the target's recorded pose at the replayed moment. False: draw as it is.
  bool overridePose(const engine::Transform& t, engine::Mat4& out) const;

 private:
  struct PathPoint {
    float age;  // game seconds since the shot
    engine::Vec3 position;
  };
  struct Pose {
    double time;  // game clock
    engine::Vec3 position;
    engine::Quat rotation;
  };
  static constexpr int kMaxPath = 96;
  static constexpr int kMaxPoses = 512;

  void start(const BulletTimeCue& cue, double gameTime);
  void record(const BulletTimeCue& cue);
  void recordTargetPose(double gameTime);
  float replayProgress() const;  // 0..1 through the flight
  float replayAge() const;       // game seconds since the shot being shown
  engine::Vec3 pathAt(float age) const;
  engine::Vec3 shownBulletAt(float age) const;
  engine::Vec3 flightDirection() const;
  bool poseAt(double time, Pose& out) const;

  BulletTimeOptions options_;
  Phase phase_ = Phase::Idle;
  std::uint64_t bullet_ = 0;
  std::uint64_t lastShown_ = 0;  // a bullet is shown once
  bool reporting_ = false;       // the package still reports our bullet
  double shotTime_ = 0;          // game clock at the first report
  double lastGameTime_ = 0;
  float strikeAge_ = 0;  // predicted flight time, game seconds
  float followSeconds_ = 0;
  float elapsed_ = 0;  // real seconds since the start
  engine::Vec3 impact_{0};
  engine::Vec3 muzzleOffset_{0};  // muzzle minus the bullet's true start, faded out in flight
  engine::Ref<engine::Transform> target_;
  std::array<PathPoint, kMaxPath> path_{};
  int pathCount_ = 0;
  std::array<Pose, kMaxPoses> poses_{};
  int poseHead_ = 0;  // next slot to write
  int poseCount_ = 0;
};

}  // namespace render
