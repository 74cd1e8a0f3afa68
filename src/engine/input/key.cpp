/*
 * Converts keys to names and back through one table indexed by enumerator value, and registers the
 * same table as the enum's names.
 */
#include "engine/input/key.h"

#include <array>
#include <string>
#include <vector>

#include "engine/core/field_traits.h"

namespace engine {
namespace {
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kNames = {
    "None",
    "Escape", "Space", "Return", "Tab", "Backspace", "Up", "Down", "Left", "Right",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
    "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8",
    "Alpha9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
// The array is sized by Key::Count, so a missing name leaves the last entry empty and fails here.
static_assert(kNames.back() == "F12", "every key needs its name, in enum order");
}  // namespace

std::string_view keyName(Key key) {
  // A negative value becomes a huge index, so one comparison covers both ends.
  const auto i = static_cast<std::size_t>(key);
  return i < kNames.size() ? kNames[i] : "None";
}

std::optional<Key> keyFromName(std::string_view name) {
  // Starts at 1, so "None" gives nullopt, not Key::None.
  for (std::size_t i = 1; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Key>(i);
  return std::nullopt;
}

void registerInputTypes() {
  registerEnumNames(typeid(Key), std::vector<std::string>(kNames.begin(), kNames.end()));
}

}  // namespace engine
