#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "prefs_test_support.h"

namespace {

using engine::runtimePrefs;
using engine::saveStore;

constexpr int kKeys = 100;  // per type: 400 save values and 100 runtime values a round

std::string key(char type, int i) {
  return type + std::to_string(i);
}
std::string text(int generation) {
  return "round " + std::to_string(generation);
}

// Rewrites every value with `generation`, then flushes both stores.
void writeRound(int generation) {
  for (int i = 0; i < kKeys; ++i) {
    saveStore().setInt(key('i', i), generation);
    saveStore().setFloat(key('f', i), static_cast<float>(generation) + 0.5f);
    saveStore().setBool(key('b', i), generation % 2 == 1);
    saveStore().setString(key('s', i), text(generation));
    runtimePrefs().setInt(key('r', i), generation);
  }
  saveStore().flush();
  runtimePrefs().commitPending();
}

// The generation all values of each store agree on, or -1 when they disagree (or are
// missing).
struct Snapshot {
  int save = -1;
  int runtime = -1;
};

Snapshot readRound() {
  Snapshot s;
  const int g = saveStore().getInt("i0", -1);
  bool same = g >= 0;
  for (int i = 0; same && i < kKeys; ++i) {
    same = saveStore().getInt(key('i', i), -1) == g &&
           saveStore().getFloat(key('f', i), -1.0f) == static_cast<float>(g) + 0.5f &&
           saveStore().getBool(key('b', i), g % 2 == 0) == (g % 2 == 1) &&
           saveStore().getString(key('s', i), "") == text(g);
  }
  if (same) s.save = g;
  const int r = runtimePrefs().getInt("r0", -1);
  same = r >= 0;
  for (int i = 0; same && i < kKeys; ++i) same = runtimePrefs().getInt(key('r', i), -1) == r;
  if (same) s.runtime = r;
  return s;
}

// A child process writes round after round until it is killed; after each kill the file
// must open cleanly and hold one complete round per store, never older than the round the
// child had reported done.
TEST(SaveFileCrashSafety, KilledWriterLeavesOldOrNewValues) {
  prefs_test::ScratchDir dir;
  engine::prefs::open(dir.path());
  writeRound(0);
  engine::prefs::close();

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> delayUs(0, 12000);

  // The suite's quick form; the soak asks for a thousand (WS_CRASH_KILLS=1000).
  const char* asked = std::getenv("WS_CRASH_KILLS");
  const int maxKills = asked ? std::max(1, std::atoi(asked)) : 60;
  int lastDone = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::max(3, maxKills));
  int kills = 0;
  while (kills < maxKills && std::chrono::steady_clock::now() < deadline) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      if (!engine::prefs::open(dir.path())) _exit(2);
      int g = saveStore().getInt("i0", 0);
      writeRound(++g);
      // Tell the parent which round is known to be on disk, then keep writing.
      if (write(ready[1], &g, sizeof g) != sizeof g) _exit(3);
      for (auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(10);
           std::chrono::steady_clock::now() < stop;) {
        writeRound(++g);
      }
      _exit(4);
    }
    close(ready[1]);
    int done = -1;
    ASSERT_EQ(read(ready[0], &done, sizeof done), static_cast<ssize_t>(sizeof done));
    close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended by itself, status " << status;
    ++kills;

    EXPECT_EQ(prefs_test::peek(dir.saveFile(), "PRAGMA integrity_check"), "ok");
    const std::size_t mark = engine::log::lineCount();
    ASSERT_TRUE(engine::prefs::open(dir.path()));
    EXPECT_FALSE(engine::log::containsSince(mark, "damaged"));
    const Snapshot s = readRound();
    engine::prefs::close();
    ASSERT_GE(s.save, done) << "save store mixed or lost rounds after kill " << kills;
    ASSERT_GE(s.runtime, done) << "runtime store mixed or lost rounds after kill " << kills;
    EXPECT_GE(s.save, lastDone);
    lastDone = s.save;
  }
  EXPECT_GE(kills, std::min(10, maxKills));
  std::printf("%d kills, every one left a complete old or new state\n", kills);
}

}  // namespace
