/*
 * Exercises coroutine routines and delayed calls against hand-stepped frames. Waiter's routines
 * push a word to steps once a wait ends; the tests start them, step, change the time scale or the
 * active state, and compare the words so far. A started routine runs at once up to its first wait
 * and is resumed by later frames.
 */
#include "fixtures.h"

using namespace engine;
using namespace enginetest;

namespace {
struct Waiter : Component {
  std::vector<std::string> steps;
  Routine scaled() {
    co_await waitSeconds(1.0);
    steps.push_back("scaled");
  }
  Routine real() {
    co_await waitRealtime(1.0);
    steps.push_back("real");
  }
  Routine inner() {
    co_await nextFrame();
    steps.push_back("inner");
  }
  Routine outer() {
    steps.push_back("outer-begin");
    co_await inner();
    steps.push_back("outer-end");
  }
  Routine endOfFrameThenThrow() {
    co_await endOfFrame();
    steps.push_back("eof");
    throw std::runtime_error("routine broke");
  }
  bool flag = false;
  Routine condition() {
    // Named ahead of the co_await because the source rule test refuses a lambda written inside
    // such an expression.
    auto raised = [this] { return flag; };
    co_await waitUntil(raised);
    steps.push_back("until");
  }
  void Later() { steps.push_back("later"); }
  static void describe(Describe<Waiter>& d) { d.method("Later", &Waiter::Later); }
};
using Strings = std::vector<std::string>;
}  // namespace

TEST_F(RuntimeTest, ScaledWaitsAndDelayedCallsStopAtTimeScaleZeroRealtimeWaitsGoOn) {
  Waiter& w = rt.createEntity("w").addComponent<Waiter>();
  w.startRoutine(w.scaled());
  w.startRoutine(w.real());
  w.invoke("Later", 1.0f);
  rt.setTimeScale(0);
  // 90 frames are 1.5 s of unscaled time but no scaled time, so the realtime wait alone ends.
  frames(90);
  EXPECT_EQ(w.steps, (Strings{"real"}));
  rt.setTimeScale(1);
  // 61 frames carry scaled time just past one second. The delayed call runs before the routine due
  // at the same moment, although it was requested after it.
  frames(61);
  EXPECT_EQ(w.steps, (Strings{"real", "later", "scaled"}));
}

TEST_F(RuntimeTest, NestedRoutineResumesItsCaller) {
  Waiter& w = rt.createEntity("w").addComponent<Waiter>();
  w.startRoutine(w.outer());
  EXPECT_EQ(w.steps, (Strings{"outer-begin"}));
  frames(1);
  // The inner routine's end resumes the outer one within the same frame; no extra frame passes
  // between the two words.
  EXPECT_EQ(w.steps, (Strings{"outer-begin", "inner", "outer-end"}));
}

TEST_F(RuntimeTest, RoutineOnDeactivatedEntityStops) {
  Waiter& w = rt.createEntity("w").addComponent<Waiter>();
  w.startRoutine(w.scaled());
  frames(10);
  w.entity().setActive(false);
  w.entity().setActive(true);
  // Twice the wait's length: turning the entity back on does not revive the stopped routine.
  frames(120);
  EXPECT_TRUE(w.steps.empty());
}

TEST_F(RuntimeTest, ConditionWaitAndThrowingRoutineAreHandled) {
  Waiter& w = rt.createEntity("w").addComponent<Waiter>();
  w.startRoutine(w.condition());
  w.startRoutine(w.endOfFrameThenThrow());
  frames(3);
  EXPECT_EQ(w.steps, (Strings{"eof"}));
  EXPECT_TRUE(logged("exception in routine of Waiter on 'w': routine broke"));
  w.flag = true;
  frames(1);
  EXPECT_EQ(w.steps, (Strings{"eof", "until"}));
}

TEST_F(RuntimeTest, CancelledDelayedCallNeverRuns) {
  Waiter& w = rt.createEntity("w").addComponent<Waiter>();
  w.invoke("Later", 0.5f);
  EXPECT_TRUE(w.isInvoking("Later"));
  w.cancelInvoke("Later");
  frames(60);
  EXPECT_TRUE(w.steps.empty());
  // The unknown name is logged by invoke() itself, as no frame runs before the check.
  w.invoke("Missing", 0.1f);
  EXPECT_TRUE(logged("has no method 'Missing'"));
}
