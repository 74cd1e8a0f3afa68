#pragma once
// Keyboard keys the game and scripts can name. Escape doubles as the device's back key.
#include <optional>
#include <string_view>

namespace engine {

enum class Key {
  None,
  Escape, Space, Return, Tab, Backspace, Up, Down, Left, Right,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

inline constexpr Key kBackKey = Key::Escape;

// "Escape", "A", "Alpha1", "F5", ... (the enumerator's own name).
std::string_view keyName(Key key);
std::optional<Key> keyFromName(std::string_view name);

// The input module's registration: key names for scenes and scripts (fields and method
// arguments of type Key).
void registerInputTypes();

}  // namespace engine
