#pragma once
// Result and HUD panels keep the device screen from dimming while a level is shown.
namespace game {

void keepScreenAwake();

}  // namespace game
