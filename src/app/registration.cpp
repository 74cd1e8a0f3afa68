#include "app/registration.h"

#include "engine/automation/script.h"

namespace app {

void registerEverything() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::automation::registerBuiltinSteps();
}

}  // namespace app
