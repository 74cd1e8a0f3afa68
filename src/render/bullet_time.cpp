/*
 * Replays a bullet's flight in slow motion, then holds on the impact while the target reacts.
 * update() runs the phases Idle, Follow, Hold and back to Idle, and meanwhile records the bullet's
 * path and the target's poses in game time. The const methods turn the real time elapsed into an
 * age within the flight and read those recordings at that age, for the camera, the bullet and the
 * target alike. They depend on update() having started a replay, as that stores the first path
 * point.
 */
#include "render/bullet_time.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace render {
namespace {

const engine::Vec3 kGravity{0.0f, -9.81f, 0.0f};

// Eases in and out with zero slope at both ends: 0.25 gives 0.15625 and 0.5 gives 0.5.
float smooth(float t) {
  t = engine::clamp01(t);
  return t * t * (3.0f - 2.0f * t);
}

engine::Mat4 poseMatrix(const engine::Vec3& position, const engine::Quat& rotation) {
  return glm::translate(engine::Mat4(1.0f), position) * glm::mat4_cast(rotation);
}

}  // namespace

// A running replay picks up new options at once, except its follow time, which start() has already
// fixed.
void BulletTimeCamera::setOptions(const BulletTimeOptions& options) {
  options_ = options;
  if (!options_.enabled) reset();
}

// lastShown_ is deliberately left alone: update() needs it to avoid replaying the same bullet once
// its replay is over.
void BulletTimeCamera::reset() {
  phase_ = Phase::Idle;
  reporting_ = false;
  pathCount_ = 0;
  poseCount_ = 0;
  poseHead_ = 0;
  target_.reset();
}

void BulletTimeCamera::update(const BulletTimeCue* cue, double gameTime, float realDelta) {
  if (!options_.enabled) return;
  // A clock that ran backwards is a new runtime or a reloaded game: drop what was shown.
  if (active() && gameTime < lastGameTime_) reset();
  lastGameTime_ = gameTime;

  if (phase_ == Phase::Idle) {
    // Bullet 0 means no bullet, and a shot without a target isn't shown.
    if (!cue || cue->bullet == 0 || cue->bullet == lastShown_ || !cue->target) return;
    start(*cue, gameTime);
    return;
  }

  // Counts real time, not game time, so the replay's pace doesn't depend on the game clock.
  elapsed_ += std::max(realDelta, 0.0f);
  if (cue && cue->bullet == bullet_) {
    record(*cue);
  } else {
    reporting_ = false;  // landed (or gone): the last prediction of the impact stands
  }
  recordTargetPose(gameTime);
  if (phase_ == Phase::Follow && elapsed_ >= followSeconds_) phase_ = Phase::Hold;
  // A separate test rather than an else, so one very long frame can pass through Hold and end the
  // replay.
  if (phase_ == Phase::Hold && elapsed_ >= followSeconds_ + options_.holdSeconds) reset();
}

void BulletTimeCamera::start(const BulletTimeCue& cue, double gameTime) {
  reset();
  phase_ = Phase::Follow;
  bullet_ = lastShown_ = cue.bullet;
  reporting_ = true;
  shotTime_ = gameTime;
  strikeAge_ = std::max(cue.timeToStrike, 0.0f);
  elapsed_ = 0;
  const float rate = std::max(options_.playbackRate, 1e-3f);
  // Flight time divided by playback rate, within limits: 0.5 s at rate 0.25 asks for 2 s. The
  // inner max keeps the upper limit from falling below the lower.
  followSeconds_ = engine::clamp(strikeAge_ / rate, options_.minFollowSeconds,
                                 std::max(options_.maxFollowSeconds, options_.minFollowSeconds));
  // Never faster than the game itself, whose recorded flight and poses the replay shows.
  followSeconds_ = std::max(followSeconds_, strikeAge_ * 1.25f);
  target_ = cue.target;
  const engine::Transform* muzzle = cue.origin.get();
  muzzleOffset_ = muzzle ? muzzle->position() - cue.position : engine::Vec3(0);
  // Stored before record() is called, since that compares against the last path point.
  path_[0] = {0.0f, cue.position};
  pathCount_ = 1;
  record(cue);
  recordTargetPose(gameTime);
}

void BulletTimeCamera::record(const BulletTimeCue& cue) {
  reporting_ = true;
  // The package moves bullets in fixed steps; a new position is a new step of the flight.
  const float age = std::max(strikeAge_ - cue.timeToStrike, 0.0f);
  const PathPoint& last = path_[static_cast<std::size_t>(pathCount_ - 1)];
  // Ages must strictly increase, because pathAt() divides by their differences. Once the path is
  // full, further points are dropped and pathAt() bridges from the last one to the impact.
  if (cue.position != last.position && age > last.age && pathCount_ < kMaxPath) {
    path_[static_cast<std::size_t>(pathCount_++)] = {age, cue.position};
  }
  const float t = std::max(cue.timeToStrike, 0.0f);
  // Where the bullet will be after the remaining time under constant gravity, refined with each
  // cue.
  impact_ = cue.position + cue.velocity * t + 0.5f * kGravity * t * t;
}

void BulletTimeCamera::recordTargetPose(double gameTime) {
  const engine::Transform* t = target_.get();
  if (!t) return;
  if (poseCount_ > 0) {
    // poseHead_ is the next slot to write, so the newest pose is one behind it; adding kMaxPoses
    // keeps the index from going negative.
    const Pose& newest = poses_[static_cast<std::size_t>((poseHead_ + kMaxPoses - 1) % kMaxPoses)];
    if (gameTime <= newest.time) return;  // the game clock stood still (a pause)
  }
  poses_[static_cast<std::size_t>(poseHead_)] = {gameTime, t->position(), t->rotation()};
  poseHead_ = (poseHead_ + 1) % kMaxPoses;
  poseCount_ = std::min(poseCount_ + 1, kMaxPoses);
}

float BulletTimeCamera::replayProgress() const {
  return followSeconds_ > 0 ? engine::clamp01(elapsed_ / followSeconds_) : 1.0f;
}

float BulletTimeCamera::replayAge() const {
  // The hold goes on at the same slow pace, so the target's reaction plays slowly too.
  const float rate = followSeconds_ > 0 ? strikeAge_ / followSeconds_ : 0.0f;
  // replayProgress() stops at 1, so the hold needs its own formula: a 0.5 s flight shown over 2 s
  // has rate 0.25, and 1 s into the hold the age is 0.75.
  return phase_ == Phase::Hold ? strikeAge_ + (elapsed_ - followSeconds_) * rate
                               : replayProgress() * strikeAge_;
}

engine::Vec3 BulletTimeCamera::pathAt(float age) const {
  const float end = std::max(strikeAge_, path_[static_cast<std::size_t>(pathCount_ - 1)].age);
  // A flight with no duration can't be interpolated, so it jumps from the start to the impact.
  if (end <= 1e-5f) return engine::lerp(path_[0].position, impact_, age > 0 ? 1.0f : 0.0f);
  age = engine::clamp(age, 0.0f, end);
  for (int i = 1; i < pathCount_; ++i) {
    const PathPoint& a = path_[static_cast<std::size_t>(i - 1)];
    const PathPoint& b = path_[static_cast<std::size_t>(i)];
    if (age <= b.age) return engine::lerp(a.position, b.position, (age - a.age) / (b.age - a.age));
  }
  const PathPoint& last = path_[static_cast<std::size_t>(pathCount_ - 1)];
  if (end - last.age <= 1e-6f) return last.position;
  // Past the last recorded point, a straight line leads to the predicted impact.
  return engine::lerp(last.position, impact_, (age - last.age) / (end - last.age));
}

engine::Vec3 BulletTimeCamera::shownBulletAt(float age) const {
  // Drawn from the weapon's muzzle, joining the true flight line (from the eye) by the end.
  const float fade = strikeAge_ > 1e-5f ? engine::clamp01(age / strikeAge_) : 1.0f;
  return pathAt(age) + muzzleOffset_ * (1.0f - fade);
}

engine::Vec3 BulletTimeCamera::flightDirection() const {
  engine::Vec3 d = engine::normalize(impact_ - path_[0].position);
  if (d == engine::Vec3(0)) d = engine::kForward;
  return d;
}

engine::Vec3 BulletTimeCamera::bulletPositionAgo(float secondsBack) const {
  return shownBulletAt(std::max(replayAge() - secondsBack, 0.0f));
}

bool BulletTimeCamera::bulletMatrix(engine::Mat4& out) const {
  if (phase_ != Phase::Follow) return false;
  const engine::Vec3 at = shownBulletAt(replayAge());
  // The heading comes from a point 2 ms further along the flight. At the very end both points
  // coincide, and the overall flight direction takes over.
  const engine::Vec3 ahead = shownBulletAt(std::min(replayAge() + 0.002f, strikeAge_));
  engine::Vec3 dir = engine::normalize(ahead - at);
  if (dir == engine::Vec3(0)) dir = flightDirection();
  out = glm::scale(poseMatrix(at, engine::lookRotation(dir, engine::kUp)),
                   engine::Vec3(options_.bulletScale));
  return true;
}

Camera BulletTimeCamera::view(const Camera& base) const {
  Camera c;
  c.fieldOfView = options_.fieldOfView;
  c.nearPlane = 0.02f;
  c.farPlane = base.farPlane;
  const engine::Vec3 dir = flightDirection();
  engine::Vec3 right = engine::normalize(glm::cross(engine::kUp, dir));
  // A shot straight up or down is parallel to kUp and leaves no cross product to use.
  if (right == engine::Vec3(0)) right = engine::kRight;
  const engine::Vec3 up = glm::cross(dir, right);
  const float chase = options_.chaseDistance;
  if (phase_ == Phase::Follow) {
    // Behind the bullet, a little above and to the right, looking past it at the target.
    const engine::Vec3 bullet = shownBulletAt(replayAge());
    c.position = bullet - dir * chase + up * (chase * 0.16f) + right * (chase * 0.45f);
    c.rotation = engine::lookRotation(engine::normalize(bullet + dir * 4.0f - c.position), up);
    return c;
  }
  // Hold: drift back and round the impact, watching the target react.
  const float t = smooth((elapsed_ - followSeconds_) / std::max(options_.holdSeconds, 1e-3f));
  // Uses the same offsets as the follow view, so the camera starts drifting from about where the
  // chase ended instead of jumping.
  const engine::Vec3 end = impact_ - dir * chase + up * (chase * 0.16f) + right * (chase * 0.45f);
  c.position = end - dir * (2.2f * t) + right * (1.4f * t) + up * (0.5f * t);
  engine::Vec3 look = engine::normalize(impact_ - c.position);
  if (look == engine::Vec3(0)) look = dir;
  c.rotation = engine::lookRotation(look, engine::kUp);
  return c;
}

double BulletTimeCamera::replayTime() const {
  // Poses are stored by game time, so the age within the flight is added to the time of the shot.
  return shotTime_ + static_cast<double>(replayAge());
}

bool BulletTimeCamera::poseAt(double time, Pose& out) const {
  if (poseCount_ == 0) return false;
  // The oldest pose lies poseCount_ slots behind the head: in a ring of 8 with head 2 and 3 poses,
  // that is slot 7.
  const int oldest = (poseHead_ + kMaxPoses - poseCount_) % kMaxPoses;
  auto at = [&](int i) -> const Pose& {
    return poses_[static_cast<std::size_t>((oldest + i) % kMaxPoses)];
  };
  // Times outside the recording hold the nearest end: the oldest pose here, the newest after the
  // loop.
  if (time <= at(0).time) {
    out = at(0);
    return true;
  }
  for (int i = 1; i < poseCount_; ++i) {
    const Pose& a = at(i - 1);
    const Pose& b = at(i);
    if (time <= b.time) {
      // recordTargetPose() accepts only later times, so the divisor is above zero.
      const auto f = static_cast<float>((time - a.time) / (b.time - a.time));
      out = {time, engine::lerp(a.position, b.position, f), engine::slerp(a.rotation, b.rotation, f)};
      return true;
    }
  }
  out = at(poseCount_ - 1);
  return true;
}

bool BulletTimeCamera::overridePose(const engine::Transform& t, engine::Mat4& out) const {
  if (!active()) return false;
  const engine::Transform* target = target_.get();
  if (!target) return false;
  const engine::Transform* p = &t;
  while (p && p != target) p = p->parent();
  // Only the target and its descendants are moved; for other transforms the caller gets false and
  // `out` is untouched.
  if (!p) return false;
  Pose pose;
  if (!poseAt(replayTime(), pose)) return false;
  // The target's recorded pose in place of its current one; its children keep their
  // current offsets (a bird's flapping model, say).
  const engine::Mat4 now = poseMatrix(target->position(), target->rotation());
  // Read from the right: take the transform's world matrix, express it relative to the target's
  // current pose, then place it at the recorded one.
  out = poseMatrix(pose.position, pose.rotation) * glm::inverse(now) * t.localToWorld();
  return true;
}

}  // namespace render
