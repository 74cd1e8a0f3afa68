// A bird hunt heard the way the window mixes it: a minute of the grass forest rendered
// through the game's mixer (48 kHz stereo, pulled frame by frame in step with the virtual
// clock, so the run is exact and quick), with one shot fired half-way. The ambience and
// the music bed carry every five-second stretch, and the shot is the loudest moment.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/audio/audio_mixer.h"
#include "e2e_support.h"
#include "engine/core/runtime.h"
#include "engine/prefs/prefs.h"
#include "game/state/data_centre.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kSeconds = 60;
constexpr double kShotAt = 30;
constexpr int kFramesPerStep = app::AudioMixer::kRate / 60;
constexpr double kWindow = 5;         // seconds per stretch that must carry sound
constexpr double kFloor = 0.002;      // RMS of full scale: about -54 dBFS
constexpr double kPeakWindow = 0.05;  // seconds per loudness measure for the shot

double rmsOf(const std::vector<std::int16_t>& stereo, std::size_t first, std::size_t count) {
  double sum = 0;
  for (std::size_t i = first; i < first + count && i < stereo.size(); ++i)
    sum += static_cast<double>(stereo[i]) * stereo[i];
  return count ? std::sqrt(sum / static_cast<double>(count)) / 32768 : 0;
}

TEST(HuntSound, AmbienceAndMusicCarryTheLevelAndTheShotIsLoudest) {
  app::registerEverything();
  engine::prefs::close();
  e2e::TempDir data;
  engine::prefs::open(data.path());
  std::vector<std::int16_t> mix;
  {
    engine::RuntimeOptions ro;
    ro.dataDir = data.path();
    engine::Runtime rt(ro);
    game::DataCentre::ModeID = 1;
    game::DataCentre::PlayerLvlbrd = 1;
    game::DataCentre::BirdID_Env01 = 3;  // the eagle's music
    game::DataCentre::Save();
    ASSERT_TRUE(rt.scenes().loadSceneNow("ForestEnv01"));
    app::AudioMixer mixer{app::MixerOptions{.openDevice = false}};
    mixer.loadClips(rt);
    std::vector<std::int16_t> step(2 * kFramesPerStep);
    mix.reserve(static_cast<std::size_t>(2 * app::AudioMixer::kRate * kSeconds));
    const int frames = static_cast<int>(kSeconds / kFrame);
    engine::Component* hud = nullptr;
    for (int f = 0; f < frames; ++f) {
      const double t = f * kFrame;
      if (!hud) hud = rt.findFirst(*engine::Registry::instance().find("HUDMenuController"));
      if (hud && std::abs(t - kShotAt) < kFrame / 2) rt.callMethod(*hud, "FirePressed");
      if (hud && std::abs(t - kShotAt - 0.1) < kFrame / 2) rt.callMethod(*hud, "FireReleased");
      rt.step(kFrame);
      engine::runtimePrefs().commitPending();
      mixer.update(rt);
      mixer.render(step);
      mix.insert(mix.end(), step.begin(), step.end());
    }
  }
  engine::prefs::close();

  const auto samplesPer = [](double seconds) {
    return static_cast<std::size_t>(seconds * app::AudioMixer::kRate) * 2;
  };
  for (double from = 0; from + kWindow <= kSeconds; from += kWindow)
    EXPECT_GT(rmsOf(mix, samplesPer(from), samplesPer(kWindow)), kFloor)
        << "silent from " << from << " s";

  double loudest = 0, loudestAt = -1;
  for (double at = 0; at + kPeakWindow <= kSeconds; at += kPeakWindow) {
    const double level = rmsOf(mix, samplesPer(at), samplesPer(kPeakWindow));
    if (level > loudest) {
      loudest = level;
      loudestAt = at;
    }
  }
  EXPECT_GE(loudestAt, kShotAt) << "the loudest moment is the shot";
  EXPECT_LT(loudestAt, kShotAt + 1.0);
}

}  // namespace
