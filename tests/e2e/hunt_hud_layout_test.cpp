// The hunting HUDs as the real scenes lay them out on a 1280 x 720 screen: no two shown
// texts sit on the same spot, so no caption is drawn over another (or over itself) in the
// classic hunt by day or night or in the panel hunts.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/runtime_prefs.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_service.h"
#include "game/state/data_centre.h"
#include "game/state/runtime_keys.h"

namespace {

namespace keys = game::runtime_keys;

// One visible text with its place on the screen; the path serves only to name it in a failure
// message.
struct ShownText {
  std::string path;
  std::string text;
  engine::Rect rect;
};

// Climbs from the entity to its root and puts each parent's name in front, giving a path such as
// Canvas/Panel/Label.
std::string pathOf(const engine::Entity& e) {
  std::string path = e.name();
  for (const engine::Transform* t = e.transform().parent(); t; t = t->parent())
    path = t->entity().name() + "/" + path;
  return path;
}

// Negative sides count as zero. Without that, two rectangles apart on both axes would give two
// negative sides, whose product looks like a real overlap.
float area(const engine::Rect& r) {
  return std::max(r.max.x - r.min.x, 0.0f) * std::max(r.max.y - r.min.y, 0.0f);
}

// Share of the smaller rectangle that the other one covers.
float overlapShare(const engine::Rect& a, const engine::Rect& b) {
  // The larger of the lower corners and the smaller of the upper ones. For x 0 to 100 and x 80 to
  // 130, both 20 high, the overlap is 20 x 20 = 400 of the smaller 1000, a share of 0.4, which
  // passes.
  engine::Rect both{glm::max(a.min, b.min), glm::min(a.max, b.max)};
  const float smaller = std::min(area(a), area(b));
  // A text without area overlaps nothing, and the test avoids dividing by zero.
  return smaller > 0 ? area(both) / smaller : 0.0f;
}

struct Hunt {
  const char* scene;
  bool day;  // for the classic hunt
};

// The test framework finds this by its name and uses it to print the parameter in its reports.
void PrintTo(const Hunt& h, std::ostream* os) { *os << h.scene << (h.day ? " by day" : " by night"); }

class HuntHudLayout : public ::testing::TestWithParam<Hunt> {
 protected:
  // Runs before the first fixture is built, so the types are registered by the time the runtime
  // member is made.
  static void SetUpTestSuite() { app::registerEverything(); }
  void SetUp() override {
    engine::prefs::close();
    engine::prefs::open(data.path());
  }
  void TearDown() override {
    engine::prefs::close();
    // This state is static and would carry over into the next hunt.
    game::DataCentre::ResetToDefaults();
  }
  std::vector<ShownText> shownTexts() {
    const engine::UiService& ui = rt.service<engine::UiService>();
    std::vector<ShownText> out;
    for (engine::Text* t : rt.findAll<engine::Text>()) {
      // Keeps only what a player would see: a text that is empty, disabled or hidden by the
      // interface may share a spot freely.
      if (t->text().empty() || !t->isActiveAndEnabled() || !ui.isShown(t->entity())) continue;
      if (const auto rect = ui.screenRect(t->entity()))
        out.push_back({pathOf(t->entity()), t->text(), *rect});
    }
    return out;
  }

  e2e::TempDir data;
  // The initialiser reads the folder's path, so the folder must stay declared above the runtime;
  // it is then also destroyed after it.
  engine::Runtime rt{[this] {
    engine::RuntimeOptions o;
    o.dataDir = data.path();
    return o;
  }()};
};

TEST_P(HuntHudLayout, NoTwoShownTextsShareASpot) {
  const Hunt& h = GetParam();
  // The choices and the screen size are set before the load, so the scene starts and lays itself
  // out with them.
  engine::runtimePrefs().setInt(keys::kIndex, 0);
  engine::runtimePrefs().setInt(keys::kEnvoirnment, h.day ? 1 : 0);
  engine::runtimePrefs().setInt(h.day ? keys::kLevelD : keys::kLevelN, 1);
  rt.service<engine::UiService>().setScreenSize({1280, 720});
  ASSERT_TRUE(rt.scenes().loadSceneNow(h.scene));
  for (int i = 0; i < 60; ++i) rt.step(1.0 / 60);
  const std::vector<ShownText> texts = shownTexts();
  // With no texts the pairwise check below would pass without comparing anything.
  EXPECT_GE(texts.size(), 4u) << "the HUD's readouts and captions are shown";
  for (std::size_t i = 0; i < texts.size(); ++i)
    for (std::size_t j = i + 1; j < texts.size(); ++j)
      EXPECT_LT(overlapShare(texts[i].rect, texts[j].rect), 0.5f)
          << "\"" << texts[i].text << "\" (" << texts[i].path << ") and \"" << texts[j].text
          << "\" (" << texts[j].path << ") are drawn over each other";
}

INSTANTIATE_TEST_SUITE_P(Hunts, HuntHudLayout,
                         ::testing::Values(Hunt{"Forest", true}, Hunt{"Forest", false},
                                           Hunt{"ForestEnv01", true}, Hunt{"ForestEnv02", true},
                                           Hunt{"ForestEnv03", true}, Hunt{"MyGameScene", true}),
                         [](const ::testing::TestParamInfo<Hunt>& info) {
                           // Forest appears twice, so the time of day is needed to keep the names
                           // apart: ForestDay and ForestNight.
                           return std::string(info.param.scene) + (info.param.day ? "Day" : "Night");
                         });

}  // namespace
