#pragma once
// The store and cross-promotion links of the menus, read from assets/config/links.json
// (every one empty as shipped). Opening goes through the device service, which takes
// http and https only and never a shell.
#include <string>
#include <string_view>

namespace engine {
class Runtime;
}

namespace game {

// The link configured under `key`, or empty when the file or the key is missing.
std::string menuLink(const engine::Runtime& runtime, std::string_view key);
// Opens the link configured under `key`; an empty one opens nothing and is logged once
// per key, so a scene whose buttons have no links still works.
void openMenuLink(engine::Runtime& runtime, std::string_view key);

}  // namespace game
