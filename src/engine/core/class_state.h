#pragma once
// Class-level (static) game state must start from its defaults at every "program start".
// Each class with such state registers one reset function; a new Runtime runs them all.
#include <functional>

namespace engine {

// Registers `reset` to run at every program start (each new Runtime). Returns true so it
// can initialise a static: `static const bool kRegistered = registerClassReset(...)`.
bool registerClassReset(std::function<void()> reset);

// Runs every registered reset, in registration order.
void resetClassState();

}  // namespace engine
