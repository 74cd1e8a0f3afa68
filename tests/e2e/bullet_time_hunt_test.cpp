// Bullet time is presentation only: a bird level hunted the same way with bullet time
// playing and without it ends with the same kills, coins, level and save, on the same
// frame, with the same log.
#include <sqlite3.h>

#include <map>
#include <memory>

#include "app/window/bullet_time_feed.h"
#include "e2e_support.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/media/camera.h"
#include "engine/prefs/prefs.h"
#include "game/hunt/birds/damage_manager.h"
#include "game/state/data_centre.h"
#include "render/bullet_time.h"
#include "render/gl_context.h"
#include "render/mesh_library.h"
#include "render/renderer.h"
#include "render/scene_renderer.h"
#include "sdk/ballistics/ballistics_manager.h"

namespace {

using engine::Vec3;

// The fixed step of every run. It is also the time between two positions from which the marksman
// works out a bird's speed.
constexpr double kFrame = 1.0 / 60;
constexpr int kShotEvery = 70;        // frames between shots
constexpr float kRayDamage = 50.0f;   // the rifle's ray damage
constexpr double kAfterComplete = 2.5;  // seconds run on after the level completes (it pays at 2)

// A steady marksman: fires a simulated bullet at the nearest live bird, leading it, and
// deals the ray's damage when the shot's line meets the bird, as the rifle does.
class Marksman {
 public:
  // Runs once per frame, before the runtime steps. The bird's velocity is its change of position
  // since the previous tick, and counts as zero when the target has just changed, because the gap
  // between two different birds would look like enormous speed.
  void tick(engine::Runtime& rt) {
    ++frame_;
    engine::Entity* bird = nearest(rt);
    const Vec3 now = bird ? bird->transform().position() : Vec3(0);
    const Vec3 velocity = bird && bird->id() == last_ ? (now - lastPosition_) / float(kFrame) : Vec3(0);
    last_ = bird ? bird->id() : 0;
    lastPosition_ = now;
    // The position is stored above this return on every frame, not just on shot frames. On frame
    // 70, 140 and so on the velocity therefore spans exactly one frame.
    if (!bird || frame_ % kShotEvery != 0) return;
    auto* manager = sdk::BallisticsManager::instance();
    engine::Camera* eye = engine::mainCamera(rt);
    if (!manager || !manager->activeType() || !eye) return;
    const Vec3 from = eye->transform().position();
    const sdk::BulletProperties& type = *manager->activeType();
    // Leads the bird by the bullet's flight time at muzzle speed. For a bird 100 units off, a
    // muzzle speed of 500 and a bird speed of 10, the flight takes 0.2 s and the aim point lies 2
    // units ahead. The distance is to where the bird is now, not to where it will be.
    const Vec3 aim = now + velocity * (engine::distance(now, from) / type.muzzleSpeed);
    // The hit is decided by the prediction, made before the bullet is fired. Damage therefore
    // falls on the frame of the shot and does not wait for the simulated bullet to arrive.
    auto strike = manager->predictStrike(type, from, aim - from);
    engine::Entity* muzzle = rt.findByPath("Player/MainCamera/WeaponRoot/Sniper/BulletPos");
    manager->fireFrom(type, from, aim - from, muzzle ? &muzzle->transform() : nullptr);
    ++shots;
    // Deals damage only if the predicted strike is on the very bird aimed at; a line that meets
    // something else first costs a shot and nothing more.
    if (strike && strike->transform.get() == &bird->transform()) rt.sendMessageUpwards(*bird, "Damage", kRayDamage);
  }
  int shots = 0;

 private:
  // Among the live birds the one with the lowest id is taken, whatever its distance, so the choice
  // does not depend on the order in which findAllWithTag returns them. Null means no live bird is
  // left.
  static engine::Entity* nearest(engine::Runtime& rt) {
    engine::Entity* best = nullptr;
    for (engine::Entity* e : rt.findAllWithTag("Animal")) {
      auto* d = e->getComponent<game::DamageManager>();
      // A bird struck by a bullet flies on until its health is gone too.
      if (!d || e->isDestroying() || (d->hitpoints <= 0 && d->isDead())) continue;
      if (!best || e->id() < best->id()) best = e;
    }
    return best;
  }
  long frame_ = 0;
  engine::ObjectId last_ = 0;
  Vec3 lastPosition_{0};
};

enum class Presentation {
  None,             // the game alone, as the headless runner runs it
  BulletTimeView,   // plus the bullet-time camera fed each frame, no drawing
  Drawn,            // plus the scene renderer drawing every frame
};

// What a run leaves behind, copied out so that runs can be compared after their runtimes are gone.
// A completeFrame of -1 means the level never completed. bulletTimeFrames is the one field
// expected to differ between runs.
struct Outcome {
  int coins = 0, birdHunted = 0, huntCount = 0, currentLevel = 0;
  long completeFrame = -1;
  int shots = 0;
  int bulletTimeFrames = 0;
  std::vector<std::string> log;
  std::map<std::string, std::string> save;
};

// Maps each key to "kind:value", so a value that keeps its text but changes its kind still shows
// as a difference. If the file cannot be opened or queried the map is simply empty, which the test
// rules out for the plain run.
std::map<std::string, std::string> readSave(const std::filesystem::path& file) {
  std::map<std::string, std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM save_values", -1, &q, nullptr) == SQLITE_OK) {
      while (sqlite3_step(q) == SQLITE_ROW) {
        // SQLite returns a null pointer for a NULL column, and a std::string must not be built
        // from one.
        auto text = [&](int c) {
          const auto* t = sqlite3_column_text(q, c);
          return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        rows[text(0)] = text(1) + ":" + text(2);
      }
    }
    sqlite3_finalize(q);
  }
  // Also reached when opening failed, because SQLite usually hands out a handle even then, and it
  // has to be closed.
  sqlite3_close(db);
  return rows;
}

class BulletTimeHunt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    app::registerEverything();
    gl_ = e2e::Drawing::offscreen(160, 90, 512);
  }
  // gl_ is static and would otherwise hold its context until the program exits.
  static void TearDownTestSuite() { gl_.release(); }

  // Plays one whole hunt from an empty data directory. The loop is the same for every presentation
  // apart from the viewing branch in its middle, so any difference in the outcome must come from
  // there.
  static Outcome hunt(Presentation p) {
    Outcome out;
    engine::prefs::close();
    e2e::TempDir data;
    engine::prefs::open(data.path());
    {
      // The runtime lives in this inner block so that it is destroyed before the prefs are closed
      // and the save is read.
      engine::RuntimeOptions ro;
      ro.dataDir = data.path();
      engine::Runtime rt(ro);
      // These are static and keep their values from one run to the next, so each run sets them
      // before loading the scene.
      game::DataCentre::ModeID = 1;
      game::DataCentre::PlayerLvlbrd = 1;
      // The log is shared by all runs in the process; only lines from this index on belong to this
      // one.
      const std::size_t logStart = engine::log::lineCount();
      EXPECT_TRUE(rt.scenes().loadSceneNow("ForestEnv01"));

      render::MeshLibrary library;
      std::unique_ptr<render::SceneRenderer> scene;
      if (p == Presentation::Drawn) {
        scene = std::make_unique<render::SceneRenderer>(*gl_.renderer, library, rt.options().assetDir / "textures");
        scene->setEnvironment(render::SceneRenderer::environmentForScene("ForestEnv01"));
        scene->setBulletTimeSource(app::BulletTimeFeed{});
      }
      app::BulletTimeFeed feed;
      render::BulletTimeCamera view;
      Marksman marksman;
      // A minute of game time, about 3600 frames. A hunt that never completes stops here with
      // completeFrame still -1.
      const int limit = static_cast<int>(60 / kFrame);
      for (int f = 0; f < limit; ++f) {
        marksman.tick(rt);
        rt.step(kFrame);
        engine::runtimePrefs().commitPending();
        if (p == Presentation::BulletTimeView) {
          render::BulletTimeCue cue;
          const bool reported = feed(rt, cue);
          // On a frame without a cue the camera gets null but is still updated, so its time keeps
          // running.
          view.update(reported ? &cue : nullptr, rt.clock().time, static_cast<float>(kFrame));
          out.bulletTimeFrames += view.active();
        } else if (scene) {
          scene->render(rt, 160, 90);
          out.bulletTimeFrames += scene->stats().bulletTime;
        }
        // The log line marks completion. Only its first sighting counts, since containsSince goes
        // on finding it on later frames.
        if (out.completeFrame < 0 && engine::log::containsSince(logStart, "level complete panel"))
          out.completeFrame = f;
        // 2.5 s are 150 frames, so the run outlasts the payment at 2 s by about 30 frames.
        if (out.completeFrame >= 0 && f - out.completeFrame > kAfterComplete / kFrame) break;
      }
      if (scene) scene->clear();
      library.clear();
      out.coins = game::DataCentre::Coins;
      out.birdHunted = game::DataCentre::BirdHunted;
      out.huntCount = game::DataCentre::HuntCount;
      out.currentLevel = game::DataCentre::CurrentLevel;
      out.shots = marksman.shots;
      // Every line but the navigation build's wall-clock duration.
      for (const auto& line : engine::log::linesSince(logStart))
        if (line.text.rfind("navigation: built", 0) != 0) out.log.push_back(line.text);
    }
    engine::prefs::close();
    // Read only after the prefs are closed, so the file is no longer being written to.
    out.save = readSave(data.path() / "save.db");
    return out;
  }

  // The shot count is compared too, as a different number of shots would mean the marksman himself
  // saw another game. Log lines are compared up to the shorter length and only the first
  // difference is reported; a missing tail shows up in the size check.
  static void expectSame(const Outcome& a, const Outcome& b, const char* what) {
    EXPECT_EQ(a.completeFrame, b.completeFrame) << what;
    EXPECT_EQ(a.coins, b.coins) << what;
    EXPECT_EQ(a.birdHunted, b.birdHunted) << what;
    EXPECT_EQ(a.huntCount, b.huntCount) << what;
    EXPECT_EQ(a.currentLevel, b.currentLevel) << what;
    EXPECT_EQ(a.shots, b.shots) << what;
    EXPECT_EQ(a.save, b.save) << what;
    EXPECT_EQ(a.log.size(), b.log.size()) << what;
    for (std::size_t i = 0; i < std::min(a.log.size(), b.log.size()); ++i) {
      if (a.log[i] == b.log[i]) continue;
      ADD_FAILURE() << what << ": log line " << i << " \"" << a.log[i] << "\" against \"" << b.log[i] << "\"";
      break;
    }
  }

  static inline e2e::Drawing gl_;
};

TEST_F(BulletTimeHunt, PlayingItLeavesTheHuntExactlyAsItWas) {
  const Outcome plain = hunt(Presentation::None);
  // The run is a real level: it completes and pays.
  ASSERT_GE(plain.completeFrame, 0) << "the marksman did not finish the level";
  EXPECT_GE(plain.birdHunted, 1);
  EXPECT_GT(plain.coins, 1000);
  EXPECT_EQ(plain.currentLevel, 1);
  EXPECT_FALSE(plain.save.empty());

  const Outcome viewed = hunt(Presentation::BulletTimeView);
  // Without more than a second of bullet time the comparison below would pass while testing
  // nothing.
  EXPECT_GT(viewed.bulletTimeFrames, 60) << "bullet time never played";
  expectSame(plain, viewed, "with the bullet-time camera");

  // Checked this late so that a machine without OpenGL still compares the first two runs.
  if (!gl_) GTEST_SKIP() << "no OpenGL context: the drawn runs are skipped";
  const Outcome drawn = hunt(Presentation::Drawn);
  EXPECT_GT(drawn.bulletTimeFrames, 60);
  expectSame(plain, drawn, "drawn with bullet time");
}

}  // namespace
