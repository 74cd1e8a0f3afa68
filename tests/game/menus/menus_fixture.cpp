/*
 * Brings real screen scenes up in a runtime and drives them by clicks and key presses. Setup
 * registers the component types and closes the preference stores, and a test then loads a scene
 * and acts on it. Loads, clicks and presses are each followed by stepped frames, so their effects
 * have landed before the test looks. A path that leads nowhere throws, so a mistyped one is not
 * mistaken for a hidden object.
 */
#include "menus_fixture.h"

#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/graphics/graphics.h"
#include "engine/input/input.h"
#include "engine/input/key.h"
#include "engine/media/media.h"
#include "engine/navigation/navigation_service.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_service.h"
#include "game/ads/ad_registration.h"
#include "game/framework/framework_types.h"
#include "game/menus/menu_types.h"
#include "game/presentation/presentation_types.h"
#include "game/rewards/reward_types.h"

namespace menustest {

void ScreenTest::SetUp() {
  // The static's initializer runs once per process, so later tests reuse the registrations.
  static const bool kRegistered = [] {
    engine::registerMediaTypes();
    engine::registerPhysicsTypes();
    engine::registerNavigationTypes();
    engine::registerDeviceTypes();
    engine::registerInputTypes();
    engine::registerGraphicsTypes();
    engine::registerUiTypes();
    game::registerFrameworkTypes();
    game::registerMenuTypes();
    game::registerPresentationTypes();
    game::registerAdTypes();
    game::registerRewardTypes();
    return true;
  }();
  (void)kRegistered;
  engine::prefs::close();  // empty stores: a fresh install
  logStart = engine::log::lineCount();
}

void ScreenTest::TearDown() { engine::prefs::close(); }

void ScreenTest::load(std::string_view scene) {
  // A failed assertion returns from this helper only; the calling test goes on unless it checks
  // for fatal failures.
  ASSERT_TRUE(rt.scenes().loadSceneNow(std::string(scene)));
  frames(2);
}

void ScreenTest::frames(int n) {
  for (int i = 0; i < n; ++i) rt.step(1.0 / 60);
}

void ScreenTest::click(std::string_view path) {
  std::string why;
  EXPECT_TRUE(engine::ui::clickPath(rt, path, &why)) << path << ": " << why;
  frames(2);  // a load waits one frame behind the busy indicator
}

void ScreenTest::pressBack() { press("Escape"); }

void ScreenTest::press(std::string_view key) {
  const auto k = engine::keyFromName(key);
  ASSERT_TRUE(k) << key;
  auto& in = rt.service<engine::Input>();
  // Down for one frame, then up for two, so the screen gets to see both the press and the release.
  in.setKey(*k, true);
  frames(1);
  in.setKey(*k, false);
  frames(2);
}

engine::Entity& ScreenTest::at(std::string_view path) {
  engine::Entity* e = rt.findByPath(path);
  if (!e) throw std::runtime_error("nothing at " + std::string(path));
  return *e;
}

bool ScreenTest::shown(std::string_view path) { return at(path).activeInHierarchy(); }

}  // namespace menustest
