#pragma once
// Under callgrind (`--collect-atstart=no`), counts instructions only inside the first
// `kFrames` timed frames of the first run that has that many, so `Ir / kFrames` is one
// steady-state frame, free of scene loading and warm-up, the same frames in every build,
// and stable on a busy machine. Outside valgrind it does nothing.
#include <cstdint>
#include <cstdio>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define WS_BENCH_HAVE_CALLGRIND 1
#endif

namespace bench {

class CallgrindFrames {
 public:
  static constexpr std::int64_t kFrames = 100;

  explicit CallgrindFrames(std::int64_t plannedFrames) {
#ifdef WS_BENCH_HAVE_CALLGRIND
    armed_ = RUNNING_ON_VALGRIND && !done_ && plannedFrames > kFrames;
#else
    (void)plannedFrames;
#endif
  }
  // Call at the start of every timed frame.
  void frame() {
#ifdef WS_BENCH_HAVE_CALLGRIND
    if (!armed_) return;
    if (counted_ == kFrames) {
      CALLGRIND_TOGGLE_COLLECT;
      armed_ = false;
      done_ = true;
      std::fprintf(stderr, "callgrind: %lld frames counted\n", static_cast<long long>(kFrames));
      return;
    }
    if (counted_++ == 0) CALLGRIND_TOGGLE_COLLECT;
#endif
  }

 private:
  static inline bool done_ = false;
  bool armed_ = false;
  std::int64_t counted_ = 0;
};

}  // namespace bench
