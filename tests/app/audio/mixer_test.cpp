#include "app/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "audio_test_util.h"
#include "engine/media/audio_service.h"
#include "engine/core/runtime.h"
#include "engine/media/clip_library.h"

using app::AudioMixer;
using app::Listener;
using app::MixLevels;
using audiotest::peak;
using audiotest::rms;

namespace {

constexpr int kRate = AudioMixer::kRate;

// A mixer without a device, fed hand-made voice lists, with two steady tones: an effect
// and a piece of music.
class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    addTone("tone", 1.0f, false);
    addTone("song", 1.0f, true);
    addTone("blip", 0.1f, false);
  }

  void addTone(const char* name, float length, bool music) {
    app::ClipSamples s;
    s.name = name;
    s.length = length;
    s.music = music;
    s.spatial = !music;
    s.samples.resize(static_cast<std::size_t>(length * kRate));
    for (std::size_t i = 0; i < s.samples.size(); ++i)
      s.samples[i] = static_cast<std::int16_t>(16000 * std::sin(2 * 3.14159265 * 440 * static_cast<double>(i) / kRate));
    mixer.clips().add(std::move(s));
    clips.push_back(std::make_unique<engine::SoundClip>(engine::SoundClip{name, length, {}}));
  }
  const engine::SoundClip* clip(std::string_view name) const {
    for (const auto& c : clips)
      if (c->name == name) return c.get();
    return nullptr;
  }
  static engine::Voice voice(const engine::SoundClip* clip, std::uint64_t serial = 1) {
    engine::Voice v;
    v.serial = serial;
    v.clip = clip;
    v.loop = true;
    return v;
  }
  std::vector<std::int16_t> play(std::vector<engine::Voice> voices, const Listener& listener = {},
                                 const MixLevels& levels = {}, float seconds = 0.1f) {
    mixer.update(voices, listener, levels);
    return render(seconds);
  }
  std::vector<std::int16_t> render(float seconds) {
    std::vector<std::int16_t> out(2 * static_cast<std::size_t>(seconds * kRate));
    mixer.render(out);
    return out;
  }

  AudioMixer mixer{app::MixerOptions{.openDevice = false}};
  std::vector<std::unique_ptr<engine::SoundClip>> clips;
};

Listener listenerAtOrigin(engine::Vec3 right = {1, 0, 0}) { return {{0, 0, 0}, right, true}; }

// Largest difference between two mixes over [from, to) (gain glides may round a unit off).
int largestDifference(std::span<const std::int16_t> a, std::span<const std::int16_t> b, std::size_t from,
                      std::size_t to) {
  int m = 0;
  for (std::size_t i = from; i < to; ++i) m = std::max(m, std::abs(a[i] - b[i]));
  return m;
}

}  // namespace

TEST_F(MixerTest, PlayingVoicesSoundAndMutedOrHeldOnesAreSilent) {
  struct Case {
    const char* what;
    bool mute;
    float pitch, volume;
    bool audible;
  };
  for (const Case c : {Case{"playing", false, 1, 1, true}, Case{"muted", true, 1, 1, false},
                       Case{"pitch 0 holds still", false, 0, 1, false}, Case{"volume 0", false, 1, 0, false}}) {
    SCOPED_TRACE(c.what);
    AudioMixer fresh{app::MixerOptions{.openDevice = false}};
    fresh.clips().add(*mixer.clips().find("tone"));
    engine::Voice v = voice(clip("tone"));
    v.mute = c.mute;
    v.pitch = c.pitch;
    v.volume = c.volume;
    fresh.update(std::vector{v}, {}, {});
    std::vector<std::int16_t> out(9600);
    fresh.render(out);
    if (c.audible) {
      EXPECT_GT(rms(out), 0.2);
    } else {
      EXPECT_EQ(peak(out), 0);
    }
  }
}

TEST_F(MixerTest, PanFollowsWhereTheSourceIsFromTheListener) {
  struct Case {
    const char* what;
    engine::Vec3 source, right;
    double leftOverRight;  // expected ratio of the channel levels
  };
  const Case cases[] = {
      {"to the right", {3, 0, 0}, {1, 0, 0}, 0.2 / 1.0},
      {"to the left", {-3, 0, 0}, {1, 0, 0}, 1.0 / 0.2},
      {"ahead", {0, 0, 3}, {1, 0, 0}, 1.0},
      {"the listener turned to face it", {3, 0, 0}, {0, 0, -1}, 1.0},
      {"at the listener", {0, 0, 0}, {1, 0, 0}, 1.0},
  };
  std::uint64_t serial = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Voice v = voice(clip("tone"), serial++);
    v.position = c.source;
    play({v}, listenerAtOrigin(c.right), {}, 0.02f);  // let the gains settle
    const auto out = render(0.1f);
    EXPECT_NEAR(rms(out, 0) / rms(out, 1), c.leftOverRight, 0.02 * c.leftOverRight);
  }
}

TEST_F(MixerTest, DistanceAttenuatesPlacedSoundsOnly) {
  auto level = [&](const char* name, engine::Vec3 at, bool listener, std::uint64_t serial) {
    engine::Voice v = voice(clip(name), serial);
    v.position = at;
    play({v}, listener ? listenerAtOrigin() : Listener{}, {}, 0.02f);
    return rms(render(0.1f));
  };
  const double near = level("tone", {0, 0, 1}, true, 1);
  EXPECT_NEAR(level("tone", {0, 0, 5}, true, 2), near, 0.01 * near);        // inside the reference distance
  EXPECT_NEAR(level("tone", {0, 0, 20}, true, 3), near / 4, 0.01 * near);   // 5 m / 20 m
  EXPECT_EQ(level("tone", {0, 0, 600}, true, 4), 0);                        // past the farthest distance
  EXPECT_NEAR(level("tone", {0, 0, 600}, false, 5), near, 0.01 * near);     // no listener: unplaced
  EXPECT_NEAR(level("song", {0, 0, 600}, true, 6), near, 0.01 * near);      // music plays at the listener
}

TEST_F(MixerTest, MasterMusicAndEffectVolumesScaleTheirClips) {
  struct Case {
    const char* clip;
    MixLevels levels;
    double ratio;  // to the level at full volumes
  };
  const Case cases[] = {
      {"tone", {0.5f, 1, 1}, 0.5},  {"song", {0.5f, 1, 1}, 0.5}, {"tone", {1, 0.25f, 1}, 1.0},
      {"song", {1, 0.25f, 1}, 0.25}, {"tone", {1, 1, 0}, 0.0},   {"song", {1, 1, 0}, 1.0},
  };
  std::uint64_t serial = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clip << " master " << c.levels.master << " music " << c.levels.music
                                    << " effects " << c.levels.effects);
    play({voice(clip(c.clip), serial++)}, {}, {}, 0.02f);
    const double full = rms(render(0.1f));
    play({voice(clip(c.clip), serial++)}, {}, c.levels, 0.02f);
    EXPECT_NEAR(rms(render(0.1f)), full * c.ratio, 0.01 * full);
  }
}

// A voice seen again continues where the audio thread is, even though the engine's time
// in the snapshot lags behind: it matches a voice that was never interrupted.
TEST_F(MixerTest, VoicesContinueByTheirSerialAndANewSerialRestarts) {
  AudioMixer reference{app::MixerOptions{.openDevice = false}};
  reference.clips().add(*mixer.clips().find("tone"));
  engine::Voice v = voice(clip("tone"), 7);
  v.loop = false;
  reference.update(std::vector{v}, {}, {});
  std::vector<std::int16_t> expected(2 * 4800 * 3);
  reference.render(expected);

  std::vector<std::int16_t> got;
  for (int frame = 0; frame < 3; ++frame) {
    v.time = 0.05f * static_cast<float>(frame) - 0.02f * (frame > 0);  // late, as the main thread is
    const auto part = play({v}, {}, {}, 0.1f);
    got.insert(got.end(), part.begin(), part.end());
  }
  EXPECT_EQ(got, expected);

  // A new serial starts from the beginning; the old voice fades out beside it.
  engine::Voice again = v;
  again.serial = 8;
  again.time = 0;
  const auto restarted = play({again}, {}, {}, 0.1f);
  EXPECT_LE(largestDifference(restarted, expected, 600, restarted.size()), 1);
  EXPECT_GT(largestDifference(restarted, expected, 0, 400), 1000);  // the fading voice is heard
}

TEST_F(MixerTest, StoppingFadesOutWithinAFewMilliseconds) {
  play({voice(clip("tone"))});
  const auto before = render(0.01f);
  const auto after = play({}, {}, {}, 0.02f);
  const std::size_t fade = 2 * static_cast<std::size_t>(app::MixerCore::kFadeSeconds * kRate);
  // No hard cut: the first millisecond still sounds, then silence from the fade's end.
  EXPECT_GT(peak(std::span(after).first(192)), peak(before) / 2);
  EXPECT_EQ(peak(std::span(after).subspan(fade)), 0);
  // No click: no step between neighbouring samples beyond what the tone itself makes.
  int largest = 0;
  for (std::size_t i = 2; i < after.size(); i += 2) largest = std::max(largest, std::abs(after[i] - after[i - 2]));
  EXPECT_LE(largest, 2000);  // 440 Hz at this level steps at most ~920 a sample
}

TEST_F(MixerTest, MutedVoicesKeepAdvancingAndGlideInAndOut) {
  AudioMixer reference{app::MixerOptions{.openDevice = false}};
  reference.clips().add(*mixer.clips().find("tone"));
  engine::Voice v = voice(clip("tone"));
  reference.update(std::vector{v}, {}, {});
  std::vector<std::int16_t> expected(2 * 4800 * 3);
  reference.render(expected);

  std::vector<std::int16_t> got = play({v});
  v.mute = true;
  const auto muted = play({v});
  EXPECT_EQ(peak(std::span(muted).subspan(960)), 0);  // silent after the glide
  EXPECT_GT(peak(std::span(muted).first(96)), 0);     // but not cut
  v.mute = false;
  const auto back = play({v});
  // Back at the very place it would have reached, once the glide in is over.
  EXPECT_LE(largestDifference(back, std::span(expected).subspan(2 * 9600), 960, back.size()), 1);
}

TEST_F(MixerTest, OneShotsEndAtTheirLengthOverPitchAndLoopsGoOn) {
  struct Case {
    bool loop;
    float pitch;
    float endsAfter;  // seconds; 0: still sounding after 0.3 s
  };
  std::uint64_t serial = 1;
  for (const Case c : {Case{false, 1, 0.1f}, Case{false, 2, 0.05f}, Case{false, 0.5f, 0.2f}, Case{true, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << "loop " << c.loop << " pitch " << c.pitch);
    engine::Voice v = voice(clip("blip"), serial++);
    v.loop = c.loop;
    v.pitch = c.pitch;
    const auto out = play({v}, {}, {}, 0.3f);
    if (c.endsAfter > 0) {
      const auto end = 2 * static_cast<std::size_t>(c.endsAfter * kRate);
      EXPECT_GT(peak(std::span(out).subspan(end - 200, 200)), 0);
      EXPECT_EQ(peak(std::span(out).subspan(end + 2)), 0);
    } else {
      EXPECT_GT(rms(std::span(out).subspan(out.size() - 2000)), 0.2);
    }
    play({}, {}, {}, 0.01f);  // let it go
  }
}

// A voice whose clip the bank still makes in the background is silent, not lost: it is
// heard as soon as the clip is in.
TEST(MixerBackground, AVoiceIsHeardOnceItsClipIsMade) {
  const auto dir = std::filesystem::temp_directory_path() / ("ws_mixer_bed_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "clips");
  std::ofstream(dir / "clips" / "sounds.json") << R"({"clips": [{"name": "bed", "length": 1.0, "synth": "ambience_forest"}]})";
  {
    engine::RuntimeOptions options;
    options.assetDir = dir;
    engine::Runtime runtime(options);
    AudioMixer mixer{app::MixerOptions{.openDevice = false}};
    mixer.clips().startTable(runtime);
    engine::Voice v;
    v.serial = 1;
    v.clip = runtime.service<engine::ClipLibrary>().sound("bed");
    v.loop = true;
    std::vector<std::int16_t> out(2 * kRate / 10);
    mixer.update(std::span(&v, 1), {}, {});
    mixer.render(out);
    EXPECT_EQ(peak(out), 0);
    EXPECT_TRUE(mixer.clips().pending("bed"));
    mixer.clips().finishBackground();
    mixer.update(std::span(&v, 1), {}, {});
    mixer.render(out);
    EXPECT_GT(peak(out), 1000);
  }
  std::filesystem::remove_all(dir);
}
