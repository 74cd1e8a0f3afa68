// Per-frame costs of the engine services: advancing animations and audio sources, listing
// voices for the mixer, reading input by name, and a pointer hit test on a busy screen.
//   build/bench/services_bench --benchmark_min_time=0.05
#include <benchmark/benchmark.h>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/media/animation.h"
#include "engine/media/audio_service.h"
#include "engine/media/clip_library.h"
#include "engine/media/media.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_service.h"

namespace {
using namespace engine;

void perItem(benchmark::State& state, double n) {
  state.counters["ns_per_item"] = benchmark::Counter(
      n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A frame of n animated models, each cross-fading between two clips every frame.
void AnimationFrame(benchmark::State& state) {
  log::setEcho(false);
  registerMediaTypes();
  Runtime rt;
  rt.service<ClipLibrary>().addAnimation({"walk", 1, true});
  rt.service<ClipLibrary>().addAnimation({"run", 0.6f, true});
  std::vector<Animation*> anims;
  for (int i = 0; i < state.range(0); ++i) anims.push_back(&rt.createEntity("m").addComponent<Animation>());
  int frame = 0;
  for (auto _ : state) {
    const char* clip = (++frame / 30) % 2 ? "walk" : "run";
    for (Animation* a : anims) a->crossFade(clip);
    rt.step(1.0 / 60);
  }
  perItem(state, static_cast<double>(state.range(0)));
}
BENCHMARK(AnimationFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// n looping sources advanced and listed for the mixer, as the window does every frame.
void AudioFrameAndVoices(benchmark::State& state) {
  log::setEcho(false);
  Runtime rt;
  rt.service<ClipLibrary>().addSound({"loop", 2, {}});
  for (int i = 0; i < state.range(0); ++i) {
    auto& s = rt.createEntity("s").addComponent<AudioSource>();
    s.setClip("loop");
    s.setLoop(true);
    s.play();
  }
  auto& audio = rt.service<AudioService>();
  for (auto _ : state) {
    rt.step(1.0 / 60);
    benchmark::DoNotOptimize(audio.voices().size());
  }
  perItem(state, static_cast<double>(state.range(0)));
}
BENCHMARK(AudioFrameAndVoices)->Arg(256)->Unit(benchmark::kMicrosecond);

// The reads a player rig makes every frame.
void InputReads(benchmark::State& state) {
  Runtime rt;
  Input& in = rt.service<Input>();
  for (const char* a : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "CycleWeapons"}) in.setAxis(a, 0.5f);
  for (const char* b : {"Crouch", "Jump", "Aim", "Reload", "CycleWeapons"}) in.setButton(b, true);
  for (auto _ : state) {
    float sum = in.axisRaw("Horizontal") + in.axisRaw("Vertical") + in.axis("Mouse X") +
                in.axis("Mouse Y") + in.axis("CycleWeapons");
    const bool any = in.buttonDown("Crouch") || in.button("Jump") || in.button("Aim") ||
                     in.button("Reload") || in.buttonDown("CycleWeapons") || in.backPressed();
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(any);
  }
}
BENCHMARK(InputReads);

// A hit test on a canvas of 20 panels × 10 buttons, the pointer over the last one.
void HitTestBusyScreen(benchmark::State& state) {
  log::setEcho(false);
  registerUiTypes();
  Runtime rt;
  Entity& root = rt.createEntity("Canvas");
  root.addComponent<Canvas>();
  for (int p = 0; p < 20; ++p) {
    Entity& panel = rt.createEntity("Panel", &root.transform());
    auto& pr = panel.addComponent<UiRect>();
    pr.anchorMin = Vec2(0);
    pr.anchorMax = Vec2(1);
    pr.sizeDelta = Vec2(0);
    for (int b = 0; b < 10; ++b) {
      Entity& e = rt.createEntity("Button", &panel.transform());
      auto& r = e.addComponent<UiRect>();
      r.sizeDelta = Vec2(60, 30);
      r.anchoredPosition = Vec2(-500 + 100 * b, -300 + 30 * p);
      e.addComponent<Button>();
    }
  }
  UiService& ui = rt.service<UiService>();
  const Vec2 point(640 - 500, 360 - 300);  // the first button of the first panel: found last
  for (auto _ : state) benchmark::DoNotOptimize(ui.hitTest(point));
}
BENCHMARK(HitTestBusyScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
