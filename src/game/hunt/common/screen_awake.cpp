/*
 * Sets the device's sleep timeout to never; nothing here restores it.
 */
#include "game/hunt/common/screen_awake.h"

#include "engine/device/device.h"

namespace game {

void keepScreenAwake() { engine::device().setSleepTimeout(engine::Device::kNeverSleep); }

}  // namespace game
