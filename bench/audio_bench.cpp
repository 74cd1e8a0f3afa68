// Costs of the sound: mixing one device buffer (512 frames, 10.7 ms of sound) with many
// voices on the audio thread, the main thread's per-frame snapshot, and synthesising
// the whole sound table at start-up.
//   build/bench/audio_bench --benchmark_min_time=0.05
#include <benchmark/benchmark.h>

#include <chrono>

#include <cmath>

#include "app/audio/audio_mixer.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/media/audio_service.h"
#include "engine/media/clip_library.h"

namespace {

// A mixer without a device, `n` voices of a one-second tone spread around the listener,
// a third of them at odd pitches so the resampler works.
struct Scene {
  explicit Scene(int n) : mixer(app::MixerOptions{.openDevice = false}) {
    app::ClipSamples tone;
    tone.name = "tone";
    tone.length = 1;
    tone.samples.resize(48000);
    for (std::size_t i = 0; i < tone.samples.size(); ++i)
      tone.samples[i] = static_cast<std::int16_t>(8000 * std::sin(0.0576 * static_cast<double>(i)));
    mixer.clips().add(std::move(tone));
    for (int i = 0; i < n; ++i) {
      engine::Voice v;
      v.serial = static_cast<std::uint64_t>(i + 1);
      v.clip = &clip;
      v.loop = true;
      v.volume = 0.5f;
      v.pitch = i % 3 ? 1.0f : 0.87f;
      v.position = {std::sin(static_cast<float>(i)) * 20, 0, std::cos(static_cast<float>(i)) * 20};
      voices.push_back(v);
    }
  }
  engine::SoundClip clip{"tone", 1, {}};
  app::AudioMixer mixer;
  std::vector<engine::Voice> voices;
  app::Listener listener{{0, 0, 0}, {1, 0, 0}, true};
};

void MixBuffer(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  scene.mixer.update(scene.voices, scene.listener, {});
  std::vector<std::int16_t> out(2 * 512);
  for (auto _ : state) {
    scene.mixer.render(out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["buffer_ms_budget"] = 512.0 / 48;
}
BENCHMARK(MixBuffer)->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);

void SnapshotPerFrame(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) scene.mixer.update(scene.voices, scene.listener, {});
}
BENCHMARK(SnapshotPerFrame)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);

void SynthesiseSoundTable(benchmark::State& state) {
  engine::log::setEcho(false);
  for (auto _ : state) {
    engine::Runtime runtime;
    app::ClipBank bank;
    bank.loadTable(runtime);
    state.counters["clips"] = static_cast<double>(bank.size());
    state.counters["MB"] = static_cast<double>(bank.bytes()) / 1e6;
  }
}
BENCHMARK(SynthesiseSoundTable)->Iterations(1)->Unit(benchmark::kMillisecond);

// What the game's first frame waits for instead: the table started in the background.
// "MB_now" is what the bank holds when the start returns (effects and beds come later).
void StartSoundTable(benchmark::State& state) {
  engine::log::setEcho(false);
  for (auto _ : state) {
    engine::Runtime runtime;
    app::ClipBank bank;
    const auto start = std::chrono::steady_clock::now();
    bank.startTable(runtime);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    state.counters["MB_now"] = static_cast<double>(bank.bytes()) / 1e6;
  }
}
BENCHMARK(StartSoundTable)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
