/*
 * Steps a runtime in 1/8 s frames and checks the playback state of Animation components: which
 * clips run, with what weight and at what time. The fixture supplies a 0.5 s "swing" that ends by
 * itself and a 1 s "idle" that loops, so the expected values follow from the number of frames
 * stepped. Log lines written since set-up show that refused clip names were reported.
 */
#include "engine/media/animation.h"
#include "engine/media/audio_source.h"
#include "engine/media/light.h"

#include "media_fixture.h"

using namespace engine;
using namespace mediatest;

TEST_F(MediaTest, CrossFadedClipPlaysToItsEndWhileTheOldOneFadesOut) {
  auto& anim = make<Animation>();
  ASSERT_TRUE(anim.play("idle"));
  frames(1);
  ASSERT_TRUE(anim.crossFade("swing", 0.25f));
  EXPECT_TRUE(anim.isPlaying("swing"));
  EXPECT_TRUE(anim.isPlaying("idle"));
  // The 0.25 s fade spans two frames, so after one frame both weights are 0.5 and after the second
  // the old clip has stopped.
  frames(1);
  EXPECT_FLOAT_EQ(anim.weight("idle"), 0.5f);
  EXPECT_FLOAT_EQ(anim.weight("swing"), 0.5f);
  EXPECT_TRUE(anim.isPlaying("idle"));  // still blending out
  frames(1);
  EXPECT_FALSE(anim.isPlaying("idle"));
  EXPECT_FLOAT_EQ(anim.weight("swing"), 1.0f);
  frames(1);  // 0.375 s of a 0.5 s clip
  EXPECT_TRUE(anim.isPlaying("swing"));
  EXPECT_TRUE(anim.isPlaying());
  frames(1);
  EXPECT_FALSE(anim.isPlaying("swing"));
  EXPECT_FALSE(anim.isPlaying());
}

TEST_F(MediaTest, RepeatedPlayOrCrossFadeDoesNotRestartARunningClip) {
  auto& anim = make<Animation>();
  anim.crossFade("idle");
  for (int i = 0; i < 10; ++i) {  // 1.25 s of a looping 1 s clip
    anim.crossFade("idle");
    anim.play("idle");
    frames(1);
  }
  EXPECT_TRUE(anim.isPlaying("idle"));
  // Ten frames give 1.25 s, which wraps to 0.25 s; a restart on each call would leave 0.125 s.
  EXPECT_FLOAT_EQ(anim.time("idle"), 0.25f);
  anim.play("swing");  // play stops the others at once
  EXPECT_FALSE(anim.isPlaying("idle"));
}

TEST_F(MediaTest, ClipSpeedAndTimeScaleSetHowLongAClipRuns) {
  auto& anim = make<Animation>();
  anim.setSpeed("swing", 2);
  anim.play("swing");
  frames(1);
  EXPECT_TRUE(anim.isPlaying("swing"));
  // At speed 2 a frame advances the clip by 0.25 s, so its 0.5 s are used up in two frames.
  frames(1);
  EXPECT_FALSE(anim.isPlaying("swing"));
  EXPECT_FLOAT_EQ(anim.speed("swing"), 2);

  rt.setTimeScale(0);
  anim.play("swing");
  frames(20);
  EXPECT_TRUE(anim.isPlaying("swing"));
  EXPECT_FLOAT_EQ(anim.time("swing"), 0);
}

TEST_F(MediaTest, ClipsOutsideTheTableOrTheComponentsListAreRefusedAndReportedOnce) {
  auto& anim = make<Animation>("Rifle");
  anim.clips = {"swing"};
  EXPECT_FALSE(anim.play("idle"));
  EXPECT_FALSE(anim.crossFade("idle"));
  // "nope" goes through both length and play yet leaves one log line. "idle" is in the library and
  // is refused because this component's own list lacks it.
  EXPECT_FLOAT_EQ(anim.length("nope"), 0);
  EXPECT_FALSE(anim.play("nope"));
  EXPECT_EQ(logged("clip 'idle' is not one of this animation's clips"), 1u);
  EXPECT_EQ(logged("clip 'nope' is not"), 1u);
  EXPECT_FLOAT_EQ(anim.length("swing"), 0.5f);
  EXPECT_TRUE(anim.play("swing"));
}

TEST_F(MediaTest, DefaultClipStartsOnEnableAndDeactivationStopsEverything) {
  Entity& e = rt.createEntity("Fox");
  // The entity is inactive while the component is added, so the default clip is set before the
  // component is first enabled.
  e.setActive(false);
  auto& anim = e.addComponent<Animation>();
  anim.clip = "idle";
  e.setActive(true);
  EXPECT_TRUE(anim.isPlaying("idle"));
  frames(2);
  e.setActive(false);
  EXPECT_FALSE(anim.isPlaying());
  frames(2);
  e.setActive(true);
  EXPECT_FLOAT_EQ(anim.time("idle"), 0);
}

TEST_F(MediaTest, SceneDataFillsMediaComponents) {
  const char* scene = R"([{"id": 1, "name": "Gun", "components": [
      {"type": "Animation", "clips": ["swing", "idle"], "playAutomatically": false},
      {"type": "AudioSource", "clip": "beep", "volume": 0.5, "loop": true},
      {"type": "Light", "lightType": "Directional", "intensity": 2}]}])";
  ASSERT_TRUE(rt.scenes().loadSceneFromText("S", scene, "s.json"));
  Entity* gun = rt.findByPath("Gun");
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->getComponent<Animation>()->clips.size(), 2u);
  EXPECT_TRUE(gun->getComponent<AudioSource>()->loop());
  EXPECT_EQ(gun->getComponent<Light>()->type, LightType::Directional);
}
