/*
 * Checks AudioSource through its own state and through the voice list of AudioService, which holds
 * what is sounding at the moment. Starting a sound shows in that list at once, without a frame
 * step, while reaching the end of a clip needs the runtime to be stepped. "beep" lasts 1 s and
 * "loop" 0.5 s, so silence falls on a known 1/8 s frame.
 */
#include "engine/media/audio_service.h"

#include "media_fixture.h"

using namespace engine;
using namespace mediatest;

TEST_F(MediaTest, SourcePlaysForItsClipLengthOverPitchInRealTime) {
  struct Case {
    float pitch;
    float timeScale;
    int frames;  // of 1/8 s until silence
  };
  // The frame count is clip length / pitch / 0.125: the 1 s clip takes 8 at pitch 1, 4 at pitch 2
  // and 16 at pitch 0.5. The last case freezes scaled time and still expects 8.
  for (const Case c : {Case{1, 1, 8}, Case{2, 1, 4}, Case{0.5f, 1, 16}, Case{1, 0, 8}}) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " time scale " << c.timeScale);
    auto& src = make<AudioSource>();
    rt.setTimeScale(c.timeScale);
    src.setClip("beep");
    src.setPitch(c.pitch);
    src.play();
    frames(c.frames - 1);
    EXPECT_TRUE(src.isPlaying());
    frames(1);
    EXPECT_FALSE(src.isPlaying());
  }
}

TEST_F(MediaTest, LoopingPlaysUntilStoppedAndOneShotsKeepTheSourceBusy) {
  auto& src = make<AudioSource>();
  src.setClip("loop");
  src.setLoop(true);
  src.play();
  frames(20);
  EXPECT_TRUE(src.isPlaying());
  src.stop();
  EXPECT_FALSE(src.isPlaying());

  src.setVolume(0.5f);
  src.playOneShot("beep", 0.5f);
  EXPECT_TRUE(src.isPlaying());
  const auto& voices = rt.service<AudioService>().voices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_TRUE(voices[0].oneShot);
  // The source volume 0.5 is multiplied by the one-shot's own 0.5.
  EXPECT_FLOAT_EQ(voices[0].volume, 0.25f);
  frames(8);
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(MediaTest, PauseHoldsThePositionAndChangingTheClipStopsIt) {
  auto& src = make<AudioSource>();
  src.setClip("beep");
  src.play();
  frames(2);
  src.pause();
  // Twenty frames are 2.5 s, longer than the clip, so a position that kept running would not still
  // read 0.25 s.
  frames(20);
  EXPECT_FALSE(src.isPlaying());
  EXPECT_TRUE(rt.service<AudioService>().voices().empty());
  src.unpause();
  EXPECT_FLOAT_EQ(src.time(), 0.25f);
  src.setClip("beep");  // same clip: nothing changes
  EXPECT_TRUE(src.isPlaying());
  src.setClip("loop");
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(MediaTest, DisabledSourceStaysSilent) {
  auto& src = make<AudioSource>();
  src.setClip("beep");
  src.play();
  src.setEnabled(false);
  EXPECT_FALSE(src.isPlaying());
  // While the source is disabled, both ways of starting a sound have no effect.
  src.play();
  src.playOneShot("beep");
  EXPECT_FALSE(src.isPlaying());
  src.setEnabled(true);
  src.play();
  EXPECT_TRUE(src.isPlaying());
}

TEST_F(MediaTest, VoicesListTheClipAndOneShotsWithTheirSettings) {
  Entity& e = rt.createEntity("Radio");
  e.transform().setPosition(Vec3(1, 2, 3));
  auto& src = e.addComponent<AudioSource>();
  src.setClip("loop");
  src.setLoop(true);
  src.setMute(true);
  src.setPitch(9);  // clamped
  src.play();
  const std::uint64_t first = src.serial();
  src.play();
  src.playOneShot("beep");
  // An unknown clip is logged and adds no voice, so the list holds two: the clip first, then the
  // one-shot.
  src.playOneShot("missing");
  const auto& voices = rt.service<AudioService>().voices();
  ASSERT_EQ(voices.size(), 2u);
  EXPECT_EQ(voices[0].clip->name, "loop");
  EXPECT_NE(voices[0].serial, first);  // a restart is a new voice
  EXPECT_TRUE(voices[0].loop && voices[0].mute && !voices[0].oneShot);
  EXPECT_FLOAT_EQ(voices[0].pitch, AudioSource::kMaxPitch);
  EXPECT_EQ(voices[0].position, Vec3(1, 2, 3));
  EXPECT_EQ(voices[1].clip->name, "beep");
  EXPECT_EQ(logged("sound clip 'missing' is not in the sound table"), 1u);
}
