/*
 * Registers the three concrete touch controls with the engine's type system; their abstract base
 * is not registered here.
 */
#include "sdk/touch/touch_types.h"

#include "engine/core/type_info.h"
#include "sdk/touch/touch_button.h"
#include "sdk/touch/touch_look_pad.h"
#include "sdk/touch/touch_stick.h"

namespace sdk {

void registerTouchTypes() {
  engine::registerType<TouchButton>();
  engine::registerType<TouchStick>();
  engine::registerType<TouchLookPad>();
}

}  // namespace sdk
