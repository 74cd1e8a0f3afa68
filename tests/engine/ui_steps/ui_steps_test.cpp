/*
 * Runs small JSON automation scripts against a live scene and checks the click, expect and input
 * steps. A click on the scene's button calls Bump on the Counter, which writes its count into the
 * label, and the expect steps read that label back. One runner and one runtime serve all scripts
 * of a test, so counts and held input carry over from one run to the next.
 */
#include "engine/ui_steps/ui_steps.h"

#include <gtest/gtest.h>

#include "engine/automation/script.h"
#include "engine/core/entity.h"
#include "engine/core/type_info.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

class Counter : public Component {
 public:
  Ref<Text> label;
  int count = 0;
  void Bump() { label->setText(std::to_string(++count)); }
  static void describe(Describe<Counter>& d) {
    d.field("label", &Counter::label).field("count", &Counter::count).method("Bump", &Counter::Bump);
  }
};

// References go by id in both directions: the button calls the Counter on entity 4, and that
// Counter writes to the Text on entity 2.
const char* kScene = R"([
  {"id": 1, "name": "Canvas", "components": [{"type": "Canvas"}]},
  {"id": 2, "name": "Label", "parent": 1, "components": [{"type": "UiRect"}, {"type": "Text", "text": "0"}]},
  {"id": 3, "name": "Button", "parent": 1, "components": [{"type": "UiRect"},
    {"type": "Button", "onClick": [{"target": {"component": 4, "type": "Counter"}, "method": "Bump"}]}]},
  {"id": 4, "name": "Logic", "components": [{"type": "Counter", "label": {"component": 2, "type": "Text"}}]}
])";

class UiStepsTest : public ::testing::Test {
 protected:
  // Types have to be registered before the scene that names them is loaded, and the steps before a
  // script that uses them is read.
  void SetUp() override {
    registerUiTypes();
    registerType<Counter>();
    automation::registerBuiltinSteps();
    registerUiSteps();
    ASSERT_TRUE(rt.scenes().loadSceneFromText("Menu", kScene, "menu.json"));
  }
  int run(const char* script) {
    // The parse result is dereferenced unchecked, so scripts passed here must be well-formed JSON.
    // A bad step throws from load, before anything runs.
    runner.load(*Value::parse(script));
    return runner.run();
  }
  Runtime rt;
  // The callback advances the runtime by one frame of 1/60 second.
  automation::Runner runner{rt, [this] { rt.step(1.0 / 60); }};
};

}  // namespace

TEST_F(UiStepsTest, ClickThenExpectTheLabel) {
  EXPECT_EQ(run(R"([{"click": "Canvas/Button"}, {"click": "Canvas/Button"},
                    {"expect": {"text": {"path": "Canvas/Label", "equals": "2"}}},
                    {"expect": {"field": {"component": "Counter", "field": "label", "equals": "2"}}}])"),
            0)
      << runner.failure();
  // The count is still 2 from the run above; the failed expectation returns 1 and names both
  // values.
  EXPECT_EQ(run(R"([{"expect": {"text": {"path": "Canvas/Label", "equals": "3"}}}])"), 1);
  EXPECT_NE(runner.failure().find("expected \"3\", found \"2\""), std::string::npos) << runner.failure();
  EXPECT_EQ(run(R"([{"click": "Canvas/Nope"}])"), 1);
  EXPECT_NE(runner.failure().find("there is no element there"), std::string::npos);
}

TEST_F(UiStepsTest, InputIsHeldUntilALaterStepChangesIt) {
  Input& in = rt.service<Input>();
  // Exactly one frame follows the input, since buttonDown and backPressed are checked for the
  // frame in which the press arrives.
  ASSERT_EQ(run(R"([{"input": {"axes": {"Horizontal": 1}, "buttons": ["Jump", "Aim"], "keys": ["Escape"]}},
                    {"frames": 1}])"), 0) << runner.failure();
  EXPECT_TRUE(in.buttonDown("Jump"));
  EXPECT_TRUE(in.backPressed());
  ASSERT_EQ(run(R"([{"frames": 3}])"), 0);
  EXPECT_TRUE(in.button("Jump") && in.button("Aim") && in.key(Key::Escape));
  EXPECT_FLOAT_EQ(in.axisRaw("Horizontal"), 1);
  // A list that is given replaces the whole held set: Jump is left out and goes up, Aim stays
  // down, and the empty key list releases Escape.
  ASSERT_EQ(run(R"([{"input": {"buttons": ["Aim"], "keys": []}}, {"frames": 1}])"), 0);
  EXPECT_TRUE(in.buttonUp("Jump"));
  EXPECT_TRUE(in.button("Aim"));
  EXPECT_FALSE(in.key(Key::Escape));
  EXPECT_FLOAT_EQ(in.axisRaw("Horizontal"), 1);  // not named: unchanged
}

TEST_F(UiStepsTest, MalformedStepsAreRefusedWhenTheScriptIsRead) {
  // In turn: an unknown key name, an axis value that is not a number, an unknown kind of input,
  // and a string where a list is needed.
  for (const char* bad : {R"([{"input": {"keys": ["Hyper"]}}])", R"([{"input": {"axes": {"H": "x"}}}])",
                          R"([{"input": {"mouse": 1}}])", R"([{"input": {"buttons": "Jump"}}])"}) {
    EXPECT_THROW(runner.load(*Value::parse(bad)), automation::ScriptError) << bad;
  }
}
