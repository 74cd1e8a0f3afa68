#pragma once
// Makes the touch controls (TouchButton, TouchStick, TouchLookPad) known to scenes.
namespace sdk {
void registerTouchTypes();
}
