#pragma once
#include <filesystem>

namespace app {

// $XDG_DATA_HOME/wildscope, else ~/.local/share/wildscope (saves, screenshots, caches).
std::filesystem::path defaultDataDir();
// $XDG_CONFIG_HOME/wildscope, else ~/.config/wildscope (settings.json).
std::filesystem::path defaultConfigDir();

}  // namespace app
