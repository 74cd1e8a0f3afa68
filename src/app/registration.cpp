#include "app/registration.h"

#include "app/quick_hunt.h"
#include "engine/automation/script.h"
#include "engine/navigation/navigation_service.h"
#include "game/state/state_steps.h"

namespace app {

void registerEverything() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::registerNavigationTypes();

  engine::automation::registerBuiltinSteps();
  game::registerStateSteps();
  registerQuickHuntStep();
}

}  // namespace app
