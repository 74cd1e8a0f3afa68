#pragma once
// The names the on-screen controls feed into the engine input. The game reads these; the
// window maps keyboard and mouse onto the same names.
#include <string_view>

namespace sdk::touch {

inline constexpr std::string_view kHorizontal = "Horizontal";      // axis, −1 left .. 1 right
inline constexpr std::string_view kVertical = "Vertical";          // axis, −1 back .. 1 forward
inline constexpr std::string_view kMouseX = "Mouse X";             // delta axis, look sideways
inline constexpr std::string_view kMouseY = "Mouse Y";             // delta axis, look up/down
inline constexpr std::string_view kCrouch = "Crouch";              // button, toggles crouching
inline constexpr std::string_view kJump = "Jump";                  // button, held
inline constexpr std::string_view kAim = "Aim";                    // button, held: fine aim
inline constexpr std::string_view kCycleWeapons = "CycleWeapons";  // button (next) and axis
inline constexpr std::string_view kReload = "Reload";              // button, held

// Contact id the mouse pointer uses; finger ids come from the window.
inline constexpr int kPointerContact = -1;

}  // namespace sdk::touch
