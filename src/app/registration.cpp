/*
 * Registers the types of the engine, game and app modules, then the source of the review service,
 * then the script steps. All of it is process-wide state, set up by a single call; the navigation
 * bake, for one, makes that call before it constructs its Runtime.
 */
#include "app/registration.h"

#include "app/bot.h"
#include "app/card_studio.h"
#include "app/nav_from_physics.h"
#include "app/quick_hunt.h"
#include "app/window/desktop_settings_panel.h"
#include "app/window/screenshot.h"
#include "engine/automation/script.h"
#include "engine/device/device.h"
#include "engine/device/wall_clock.h"
#include "engine/graphics/graphics.h"
#include "engine/input/key.h"
#include "engine/media/media.h"
#include "engine/navigation/navigation_service.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "engine/ui_steps/ui_steps.h"
#include "game/ads/ad_registration.h"
#include "game/ads/ads_sdk.h"
#include "game/framework/framework_types.h"
#include "game/hunt/hud/review.h"
#include "game/hunt/hunt_types.h"
#include "game/menus/menu_types.h"
#include "game/presentation/presentation_types.h"
#include "game/rewards/reward_types.h"
#include "game/state/state_steps.h"

namespace app {

void registerEverything() {
  // Set before the work starts, so later or nested calls return at once, even if a registration
  // threw. It is a plain bool without a lock, so first calls must not overlap on several threads.
  static bool done = false;
  if (done) return;
  done = true;
  engine::registerPhysicsTypes();
  engine::registerNavigationTypes();
  engine::registerGraphicsTypes();
  registerNavigationFromPhysics();
  engine::registerMediaTypes();
  engine::registerUiTypes();
  engine::registerInputTypes();
  engine::registerDeviceTypes();
  game::registerFrameworkTypes();
  game::registerHuntTypes();
  game::registerMenuTypes();
  game::registerPresentationTypes();
  game::registerAdTypes();
  game::registerRewardTypes();
  game::registerMenuTypes();
  game::registerPresentationTypes();
  engine::registerType<CardStudio>();
  engine::registerType<DesktopSettingsPanel>();
  // The in-game review request goes to the simulated review service of the ad SDKs.
  game::Review::setReviewService([] {
    // Looked up when the service is asked for, not at registration, so an SDK that appears later
    // is still found; without one the result is null.
    auto* sdk = Zevrin::findAdsSdk();
    return sdk ? &sdk->review() : nullptr;
  });

  engine::automation::registerBuiltinSteps();
  engine::registerUiSteps();
  engine::registerWallClockSteps();
  game::registerStateSteps();
  game::registerAdSteps();
  registerQuickHuntStep();
  registerBotSteps();
  registerScreenshotStep();
}

}  // namespace app
