/*
 * Tests derive from UiTest, build a canvas first and hang elements below it; the entities live in
 * the fixture's runtime, and each test gets a fresh one. A fixture with its own SetUp has to call
 * this one first, because it registers the types. Bindings find Recorder's methods through the
 * names given in describe, so those strings must match the ones used in tests and scene texts.
 */
#pragma once
// A runtime with the UI types, a recorder to bind events to, and helpers that build
// canvases and elements in code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_service.h"

namespace uitest {

class Recorder : public engine::Component {
 public:
  std::vector<std::string> notes;
  std::vector<float> values;
  void Note(std::string what) { notes.push_back(std::move(what)); }
  void Value(float v) { values.push_back(v); }
  static void describe(engine::Describe<Recorder>& d) {
    d.method("Note", &Recorder::Note).method("Value", &Recorder::Value);
  }
};

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::registerUiTypes();
    engine::registerType<Recorder>();
    // The log outlives a single test; this mark keeps logged() from matching lines written by an
    // earlier one.
    logStart = engine::log::lineCount();
  }
  bool logged(std::string_view text) const { return engine::log::containsSince(logStart, text); }

  engine::Canvas& canvas(const char* name = "Canvas") {
    return rt.createEntity(name).addComponent<engine::Canvas>();
  }
  // A centred element of `size` canvas units at `offset` from its parent's centre.
  engine::Entity& element(engine::Entity& parent, const char* name, engine::Vec2 size,
                          engine::Vec2 offset = engine::Vec2(0)) {
    engine::Entity& e = rt.createEntity(name, &parent.transform());
    auto& r = e.addComponent<engine::UiRect>();
    // Anchors and pivot keep their defaults, which are what centre the element on its parent.
    r.sizeDelta = size;
    r.anchoredPosition = offset;
    return e;
  }
  engine::Button& button(engine::Entity& parent, const char* name, engine::Vec2 size,
                         engine::Vec2 offset = engine::Vec2(0)) {
    return element(parent, name, size, offset).addComponent<engine::Button>();
  }

  // Must stay declared before ui, whose initialiser asks it for the service.
  engine::Runtime rt;
  engine::UiService& ui = rt.service<engine::UiService>();
  std::size_t logStart = 0;
};

}  // namespace uitest
