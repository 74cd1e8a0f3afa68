#pragma once
// Mouse counts from a stand-in player (the script bot that plays as a person would),
// taken by the window as if the mouse had moved: the same look conversion, scope and
// sensitivity as a real mouse, also in scripted runs, where the window takes no real
// input. Only while a window is open.
#include "engine/math/math.h"

namespace app {

// The window's intake; nullptr while no window is open.
using MouseFeed = void (*)(void* window, engine::Vec2 counts);
void setMouseFeed(MouseFeed feed, void* window);

// Moves the mouse by `counts` (x right, y down, as a mouse reports them); false when no
// window takes them.
bool feedMouse(engine::Vec2 counts);

}  // namespace app
