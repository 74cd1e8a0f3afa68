#pragma once
// Under callgrind (`--collect-atstart=no`), counts instructions only inside the timed
// frames and prints how many frames were counted, so `Ir / frames` is one steady-state
// frame, free of scene loading and warm-up, and stable on a busy machine. Outside
// valgrind it does nothing.
#include <cstdint>
#include <cstdio>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define WS_BENCH_HAVE_CALLGRIND 1
#endif

namespace bench {

class CallgrindFrames {
 public:
  static void begin() {
#ifdef WS_BENCH_HAVE_CALLGRIND
    CALLGRIND_TOGGLE_COLLECT;
#endif
  }
  static void end(std::int64_t frames) {
#ifdef WS_BENCH_HAVE_CALLGRIND
    CALLGRIND_TOGGLE_COLLECT;
    if (RUNNING_ON_VALGRIND) {
      static std::int64_t total = 0;
      total += frames;
      std::fprintf(stderr, "callgrind: %lld frames counted so far\n",
                   static_cast<long long>(total));
    }
#else
    (void)frames;
#endif
  }
};

}  // namespace bench
