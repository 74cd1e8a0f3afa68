/*
 * Covers animator parameters, particle emission, the choice of the main camera and the loading of
 * clip tables. The first three groups act on components made in the fixture's runtime, and
 * particle ageing is the part that needs time to be stepped. The clip table tests build a runtime
 * of their own, and judge the load by the entries kept and the log lines written.
 */
#include <filesystem>
#include <fstream>

#include "engine/media/animator.h"
#include "engine/media/camera.h"
#include "engine/media/particle_emitter.h"
#include "media_fixture.h"

using namespace engine;
using namespace mediatest;

TEST_F(MediaTest, DampedFloatApproachesWithoutOvershootAndZeroDampSetsAtOnce) {
  auto& a = make<Animator>();
  float last = 0;
  for (int i = 0; i < 60; ++i) {
    // Sixty steps of 0.1 s make 6 s against a damping of 0.5 s, enough to come within 0.01 of the
    // target.
    a.setFloat("speed", 4, 0.5f, 0.1f);
    EXPECT_GE(a.getFloat("speed"), last);
    EXPECT_LE(a.getFloat("speed"), 4.0f);
    last = a.getFloat("speed");
  }
  EXPECT_NEAR(last, 4.0f, 0.01f);
  a.setFloat("speed", 1, 0, 0.1f);
  EXPECT_FLOAT_EQ(a.getFloat("speed"), 1);
}

TEST_F(MediaTest, AnimatorParametersKeepTheirKind) {
  auto& a = make<Animator>();
  a.setBool("grounded", true);
  // The first set fixes a parameter's kind; reading it as another kind gives 0.
  a.setFloat("grounded", 3);  // refused
  EXPECT_TRUE(a.getBool("grounded"));
  EXPECT_FLOAT_EQ(a.getFloat("grounded"), 0);
  EXPECT_EQ(logged("parameter 'grounded' is set as another kind"), 1u);
  EXPECT_FALSE(a.getBool("never"));
  a.setTrigger("jump");
  EXPECT_TRUE(a.consumeTrigger("jump"));
  EXPECT_FALSE(a.consumeTrigger("jump"));
}

TEST_F(MediaTest, ParticlesLiveForTheirLifetimeUpToTheCap) {
  auto& p = make<ParticleEmitter>();
  p.lifetime = 0.5f;
  p.maxParticles = 5;
  p.emit(3);
  EXPECT_EQ(p.particleCount(), 3u);
  p.emit(10);
  EXPECT_EQ(p.particleCount(), 5u);
  // The 0.5 s lifetime is four frames, so the particles survive three and vanish on the fourth.
  frames(3);
  EXPECT_EQ(p.particleCount(), 5u);
  frames(1);
  EXPECT_EQ(p.particleCount(), 0u);

  p.emissionRate = 4;  // one every other 1/8 s frame
  p.play();
  frames(4);
  EXPECT_EQ(p.particleCount(), 2u);
}

// A scene asking for two billion live particles gets a buffer of a sane size, not an
// allocation of tens of gigabytes.
TEST_F(MediaTest, AHugeParticleCapIsHeldToTheEmittersLimit) {
  auto& p = make<ParticleEmitter>();
  p.lifetime = 10;
  p.maxParticles = 2'000'000'000;
  // The request exceeds 65536, so the count shows the emitter's limit and not the number asked
  // for.
  p.emit(200'000);
  EXPECT_EQ(p.particleCount(), 65536u);
}

TEST_F(MediaTest, MainCameraIsTheEnabledOneOnAMainCameraTaggedEntity) {
  EXPECT_EQ(mainCamera(rt), nullptr);
  make<Camera>("Weapon camera");
  EXPECT_EQ(mainCamera(rt), nullptr);
  Entity& a = rt.createEntity("A");
  a.setTag("MainCamera");
  auto& ca = a.addComponent<Camera>();
  EXPECT_EQ(mainCamera(rt), &ca);
  ca.setEnabled(false);
  EXPECT_EQ(mainCamera(rt), nullptr);
  Entity& b = rt.createEntity("B");
  b.setTag("MainCamera");
  auto& cb = b.addComponent<Camera>();
  EXPECT_EQ(mainCamera(rt), &cb);
  a.setActive(false);
  // Enabled again but on an inactive entity, this camera must not be chosen over cb.
  ca.setEnabled(true);
  EXPECT_EQ(mainCamera(rt), &cb);
}

TEST(ClipTables, AuthoredTablesReadCleanly) {
  // The mark is taken before the runtime exists, so messages from loading the tables fall within
  // the lines searched.
  const std::size_t mark = log::lineCount();
  Runtime rt;
  auto& clips = rt.service<ClipLibrary>();
  EXPECT_GT(clips.animationCount(), 0u);
  EXPECT_GT(clips.soundCount(), 0u);
  for (const auto& line : log::linesSince(mark))
    EXPECT_EQ(line.text.find("clip table"), std::string::npos) << line.text;
}

TEST(ClipTables, BadEntriesAreReportedAndTheRestKept) {
  const auto dir = std::filesystem::temp_directory_path() / "ws_clip_tables_test";
  std::filesystem::create_directories(dir / "clips");
  // The temporary streams close at the end of their statements, so both files are complete before
  // the runtime reads them.
  std::ofstream(dir / "clips" / "animations.json")
      << R"({"clips": [{"name": "ok", "length": 1}, {"name": "bad", "length": -1},
                       {"length": 2}, {"name": "l", "length": 1, "loop": "yes"}]})";
  std::ofstream(dir / "clips" / "sounds.json") << "{not json";
  const std::size_t mark = log::lineCount();
  RuntimeOptions options;
  options.assetDir = dir;
  Runtime rt(options);
  auto& clips = rt.service<ClipLibrary>();
  EXPECT_NE(clips.animation("ok"), nullptr);
  EXPECT_EQ(clips.animationCount(), 1u);
  EXPECT_EQ(clips.soundCount(), 0u);
  // Entries are counted from 0, so the valid one is entry 0. The malformed sounds.json yields no
  // sounds and leaves the animations unaffected.
  EXPECT_TRUE(log::containsSince(mark, "entry 1 needs a \"length\""));
  EXPECT_TRUE(log::containsSince(mark, "entry 2 needs a \"name\""));
  EXPECT_TRUE(log::containsSince(mark, "entry 3 \"loop\" must be true or false"));
  EXPECT_TRUE(log::containsSince(mark, "sounds.json"));
  std::filesystem::remove_all(dir);
}
