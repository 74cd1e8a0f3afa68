/*
 * Supplies the components and the fixture the core tests share. Each Probe hook appends its label
 * and name to a journal reached through a static pointer; RuntimeTest owns that journal, points
 * Probe at it in SetUp and clears the pointer in TearDown. Tests step frames by hand, then read
 * back by label what ran and in which order.
 */
#pragma once
// Small components and a runtime fixture shared by the engine core tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/type_info.h"

namespace enginetest {

// Records every hook it sees into a shared journal, tagged with its label.
class Probe : public engine::Component {
 public:
  std::string label = "probe";
  static inline std::vector<std::string>* journal = nullptr;

  void note(const char* what) {
    if (journal) journal->push_back(label + ":" + what);
  }
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onStart() override { note("start"); }
  void onUpdate() override { note("update"); }
  void onLateUpdate() override { note("late"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void Ping() { note("ping"); }
  void Hit(float amount) { hits += amount; }
  float hits = 0;

  static void describe(engine::Describe<Probe>& d) {
    d.field("label", &Probe::label)
        .field("hits", &Probe::hits)
        .method("Ping", &Probe::Ping)
        .method("Hit", &Probe::Hit);
  }
};

// Holds an entity, a component and a list of transform references beside a plain int, so scene
// loading and cloning can be checked on each kind of field.
class Linker : public engine::Component {
 public:
  engine::Ref<engine::Entity> other;
  engine::Ref<Probe> probe;
  std::vector<engine::Ref<engine::Transform>> points;
  int count = 0;
  static void describe(engine::Describe<Linker>& d) {
    d.field("other", &Linker::other)
        .field("probe", &Linker::probe)
        .field("points", &Linker::points)
        .field("count", &Linker::count);
  }
};

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::registerType<Probe>();
    engine::registerType<Linker>();
    Probe::journal = &journal;
    // Marks the current end of the log, so logged() ignores lines written by earlier tests in the
    // same process.
    logStart = engine::log::lineCount();
  }
  // Members are destroyed in reverse order, the journal before the runtime; with the pointer null,
  // destroy hooks that run during the runtime's teardown do not write into a dead vector.
  void TearDown() override { Probe::journal = nullptr; }

  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) rt.step(dt);
  }
  bool logged(std::string_view text) const { return engine::log::containsSince(logStart, text); }
  // Journal entries with this label, in order.
  std::vector<std::string> of(const std::string& label) const {
    std::vector<std::string> out;
    // The colon is part of the prefix, so label "b" does not pick up "b1:disable".
    for (const auto& j : journal)
      if (j.rfind(label + ":", 0) == 0) out.push_back(j.substr(label.size() + 1));
    return out;
  }

  engine::Runtime rt;
  std::vector<std::string> journal;
  std::size_t logStart = 0;
};

}  // namespace enginetest
