// Bullet time follows the reported bullet in slow motion over real time, shows the target
// where the bullet met it, and hands the view back; it only reads what it is given.
#include "render/bullet_time.h"

#include <glm/gtc/matrix_access.hpp>

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/media/camera.h"
#include "gl_fixture.h"
#include "render/scene_renderer.h"

namespace render {
namespace {

using engine::Vec3;
using Phase = BulletTimeCamera::Phase;

constexpr double kFrame = 1.0 / 60;
constexpr float kStep = 0.02f;   // the package's fixed bullet step
constexpr float kSpeed = 800.0f;

// A shot flown the way the ballistics package reports it: positions change once per
// fixed step, and the report stops once the bullet has landed.
struct Shot {
  std::uint64_t id = 7;
  double firedAt = 1.0;  // game clock
  Vec3 from{0, 1.7f, 0};
  Vec3 to{0, 10, 60};
  engine::Ref<engine::Transform> target;

  float flight() const { return engine::distance(from, to) / kSpeed; }
  bool report(double gameTime, BulletTimeCue& cue) const {
    const double since = gameTime - firedAt;
    if (since < 0) return false;
    const float age = std::floor(static_cast<float>(since) / kStep + 1e-4f) * kStep;
    if (age >= flight()) return false;
    const Vec3 dir = engine::normalize(to - from);
    cue.bullet = id;
    cue.position = from + dir * kSpeed * age;
    cue.velocity = dir * kSpeed;
    cue.timeToStrike = flight() - age;
    cue.target = target;
    return true;
  }
};

class BulletTimeTest : public ::testing::Test {
 protected:
  BulletTimeTest() {
    bird_ = &rt_.createEntity("Bird");
    bird_->transform().setPosition({0, 10, 60});
    model_ = &rt_.createEntity("Model", &bird_->transform());
    model_->transform().setLocalPosition({0, 0.5f, 0});
    shot_.target = &bird_->transform();
  }

  // One drawn frame: the target flies on along +x at 5 m/s, the camera is told.
  void frame() {
    time_ += kFrame;
    bird_->transform().setPosition({5.0f * static_cast<float>(time_ - shot_.firedAt), 10, 60});
    BulletTimeCue cue;
    const bool reported = shot_.report(time_, cue);
    camera_.update(reported ? &cue : nullptr, time_, static_cast<float>(kFrame));
  }
  void framesFor(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kFrame) frame();
  }

  engine::Runtime rt_;
  engine::Entity* bird_ = nullptr;
  engine::Entity* model_ = nullptr;
  Shot shot_;
  BulletTimeCamera camera_;
  double time_ = shot_.firedAt - kFrame;
};

TEST_F(BulletTimeTest, RidesBehindTheBulletThenHoldsOnTheTargetThenReturns) {
  EXPECT_FALSE(camera_.active());
  frame();  // the frame of the shot
  ASSERT_EQ(camera_.phase(), Phase::Follow);
  EXPECT_EQ(camera_.bullet(), shot_.id);

  // A 0.076 s flight shown at 0.05 game seconds per real second: 1.5 s of riding.
  const float follow = shot_.flight() / camera_.options().playbackRate;
  const Vec3 dir = engine::normalize(shot_.to - shot_.from);
  Camera base;
  base.farPlane = 900;
  float lastAlong = -1;
  for (double t = kFrame; t < follow - 0.05; t += kFrame) {
    frame();
    ASSERT_EQ(camera_.phase(), Phase::Follow) << t;
    engine::Mat4 m;
    ASSERT_TRUE(camera_.bulletMatrix(m));
    const Vec3 bullet(glm::column(m, 3));
    const Camera view = camera_.view(base);
    const Vec3 ahead = bullet - view.position;
    EXPECT_GT(glm::dot(ahead, dir), 0.1f) << "the camera is behind the bullet";
    EXPECT_LT(engine::magnitude(ahead), 1.0f);
    EXPECT_GT(glm::dot(view.forward(), dir), 0.95f) << "looking along the flight";
    EXPECT_EQ(view.farPlane, 900);
    // Slow and steady: the bullet never goes back, and covers the 60 m over the ride.
    const float along = glm::dot(bullet - shot_.from, dir);
    EXPECT_GE(along, lastAlong);
    lastAlong = along;
  }
  EXPECT_GT(lastAlong, 50.0f);
  framesFor(0.1);
  EXPECT_EQ(camera_.phase(), Phase::Hold);
  engine::Mat4 m;
  EXPECT_FALSE(camera_.bulletMatrix(m)) << "the bullet has landed";
  framesFor(camera_.options().holdSeconds);
  EXPECT_FALSE(camera_.active());
}

TEST_F(BulletTimeTest, TheTargetIsDrawnWhereTheBulletMetIt) {
  frame();
  framesFor(shot_.flight() / camera_.options().playbackRate - 0.02);
  ASSERT_EQ(camera_.phase(), Phase::Follow);
  // By now the game's bird has flown on ~7 m; the replay shows it at the moment of the hit.
  const float struckX = 5.0f * shot_.flight();
  EXPECT_GT(bird_->transform().position().x, 6.0f);
  engine::Mat4 m;
  ASSERT_TRUE(camera_.overridePose(bird_->transform(), m));
  EXPECT_NEAR(glm::column(m, 3).x, struckX, 0.15f);
  ASSERT_TRUE(camera_.overridePose(model_->transform(), m));
  EXPECT_NEAR(glm::column(m, 3).x, struckX, 0.15f);
  EXPECT_NEAR(glm::column(m, 3).y, 10.5f, 1e-3f) << "the model keeps its offset";
  // Things that are not the target are drawn as they are.
  engine::Entity& other = rt_.createEntity("Tree");
  EXPECT_FALSE(camera_.overridePose(other.transform(), m));
}

TEST_F(BulletTimeTest, EachBulletIsShownOnceAndANewOneStartsAgain) {
  frame();
  framesFor(4.0);
  ASSERT_FALSE(camera_.active());
  // The same bullet reported again (a late report) does not replay.
  BulletTimeCue cue;
  shot_.firedAt = time_;
  ASSERT_TRUE(shot_.report(time_, cue));
  camera_.update(&cue, time_, static_cast<float>(kFrame));
  EXPECT_FALSE(camera_.active());
  shot_.id = 8;
  frame();
  EXPECT_EQ(camera_.phase(), Phase::Follow);
  EXPECT_EQ(camera_.bullet(), 8u);
}

TEST_F(BulletTimeTest, SwitchedOffItNeverTakesTheViewAndLetsGoAtOnce) {
  BulletTimeOptions off;
  off.enabled = false;
  camera_.setOptions(off);
  frame();
  framesFor(0.5);
  EXPECT_FALSE(camera_.active());

  camera_.setOptions({});
  shot_.id = 9;
  shot_.firedAt = time_ + kFrame;
  frame();
  ASSERT_TRUE(camera_.active());
  camera_.setOptions(off);
  EXPECT_FALSE(camera_.active());
}

TEST_F(BulletTimeTest, AClockThatRunsBackwardsEndsTheReplay) {
  frame();
  ASSERT_TRUE(camera_.active());
  camera_.update(nullptr, 0.0, static_cast<float>(kFrame));
  EXPECT_FALSE(camera_.active());
}

TEST(BulletTimeDuration, ShortShotsLastTheMinimumAndLongOnesNeverOutrunTheGame) {
  struct Case {
    float timeToStrike;  // game seconds of flight
    double least, most;  // real seconds the ride lasts
  };
  const BulletTimeOptions o;
  const Case cases[] = {
      {0.0f, o.minFollowSeconds, o.minFollowSeconds + 0.02},
      {0.02f, o.minFollowSeconds, o.minFollowSeconds + 0.02},
      {0.1f, 0.1 / o.playbackRate - 0.02, 0.1 / o.playbackRate + 0.02},
      {3.0f, 3.0 * 1.25 - 0.02, 3.0 * 1.25 + 0.02},
  };
  for (const Case& c : cases) {
    engine::Runtime rt;
    engine::Entity& target = rt.createEntity("Target");
    BulletTimeCamera cam;
    BulletTimeCue cue;
    cue.bullet = 1;
    cue.velocity = {0, 0, kSpeed};
    cue.timeToStrike = c.timeToStrike;
    cue.target = &target.transform();
    double t = 0;
    cam.update(&cue, t, 0);
    ASSERT_TRUE(cam.active());
    while (cam.phase() == Phase::Follow && t < 10) {
      t += kFrame;
      cam.update(nullptr, t, static_cast<float>(kFrame));
    }
    EXPECT_GE(t, c.least - kFrame) << c.timeToStrike;
    EXPECT_LE(t, c.most + kFrame) << c.timeToStrike;
  }
}

// ----- drawn -----

class BulletTimeDrawTest : public testing::GlTest {};

TEST_F(BulletTimeDrawTest, TheSceneIsDrawnFromTheBulletWithoutTheWeapon) {
  engine::Runtime rt;
  engine::Entity& eye = rt.createEntity("Eye");
  eye.setTag("MainCamera");
  eye.addComponent<engine::Camera>();
  engine::Entity& weaponCam = rt.createEntity("WeaponCamera", &eye.transform());
  weaponCam.addComponent<engine::Camera>().depth = 1;
  engine::Entity& gun = rt.createEntity("Gun", &weaponCam.transform());
  gun.addComponent<engine::MeshRenderer>().mesh = "rifle_sniper";
  engine::Entity& bird = rt.createEntity("Bird");
  bird.transform().setPosition({0, 0, 40});
  bird.addComponent<engine::MeshRenderer>().mesh = "sphere";

  SceneRenderer scene(*renderer_, *library_, std::filesystem::temp_directory_path());
  int reports = 0;
  scene.setBulletTimeSource([&](engine::Runtime&, BulletTimeCue& cue) {
    if (reports >= 2) return false;
    ++reports;
    cue.bullet = 3;
    cue.position = {0, 0, 1};
    cue.velocity = {0, 0, kSpeed};
    cue.timeToStrike = 39.0f / kSpeed;
    cue.target = &bird.transform();
    return true;
  });
  scene.render(rt, kWidth, kHeight);
  EXPECT_TRUE(scene.stats().bulletTime);
  EXPECT_EQ(scene.stats().weaponCameras, 0);
  // World, bullet: the gun is not drawn.
  EXPECT_EQ(scene.stats().meshRenderers, 2);

  BulletTimeOptions off;
  off.enabled = false;
  scene.setBulletTimeOptions(off);
  scene.render(rt, kWidth, kHeight);
  EXPECT_FALSE(scene.stats().bulletTime);
  EXPECT_EQ(scene.stats().weaponCameras, 1);
  scene.clear();
}

// Through the scope only the lens square of the frame is drawn; the bullet's flight is not
// seen through the lens and fills the whole frame.
TEST_F(BulletTimeDrawTest, TheScopesLensClipLeavesTheBulletsViewTheWholeFrame) {
  engine::Runtime rt;
  engine::Entity& eye = rt.createEntity("Eye");
  eye.setTag("MainCamera");
  eye.addComponent<engine::Camera>().backgroundColour = {0, 0, 0, 1};
  engine::Entity& wall = rt.createEntity("Wall");
  wall.transform().setPosition({0, 0, 45});
  wall.transform().setLocalScale({400, 400, 1});
  auto& paint = wall.addComponent<engine::MeshRenderer>();
  paint.mesh = "cube";
  paint.colour = {1, 0.2f, 0.2f, 1};

  SceneRenderer scene(*renderer_, *library_, std::filesystem::temp_directory_path());
  Environment env;
  env.shadows = false;
  env.fogDensity = 0;
  scene.setEnvironment(env);
  bool shot = false;
  scene.setBulletTimeSource([&](engine::Runtime&, BulletTimeCue& cue) {
    if (!shot) return false;
    cue.bullet = 5;
    cue.position = {0, 0, 1};
    cue.velocity = {0, 0, kSpeed};
    cue.timeToStrike = 43.0f / kSpeed;
    cue.target = &wall.transform();
    return true;
  });
  const int side = kHeight / 2;
  scene.setLensClip({(kWidth - side) / 2, (kHeight - side) / 2, side, side});
  const auto wallAt = [](const Image& im, int x, int y) {
    const std::uint8_t* p = im.pixel(x, y);
    return p[0] > 40 && p[0] > p[1] + 20;
  };
  Image image;
  scene.render(rt, kWidth, kHeight);
  context_->readPixels(image);
  ASSERT_FALSE(scene.stats().bulletTime);
  EXPECT_TRUE(wallAt(image, kWidth / 2, kHeight / 2)) << "the lens shows the world";
  EXPECT_FALSE(wallAt(image, 2, kHeight / 2)) << "outside the lens only the clear";

  shot = true;
  scene.render(rt, kWidth, kHeight);
  context_->readPixels(image);
  ASSERT_TRUE(scene.stats().bulletTime);
  for (const int x : {2, kWidth - 3})
    for (const int y : {2, kHeight / 2, kHeight - 3})
      EXPECT_TRUE(wallAt(image, x, y)) << "no bar at " << x << "," << y;
  scene.clear();
}

}  // namespace
}  // namespace render
