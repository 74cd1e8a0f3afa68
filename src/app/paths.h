#pragma once
#include <filesystem>

namespace app {

// $XDG_DATA_HOME/wildscope, else ~/.local/share/wildscope (saves, screenshots).
std::filesystem::path defaultDataDir();
// $XDG_CONFIG_HOME/wildscope, else ~/.config/wildscope (settings.json).
std::filesystem::path defaultConfigDir();
// $XDG_CACHE_HOME/wildscope, else ~/.cache/wildscope (navigation meshes built at run time).
std::filesystem::path defaultCacheDir();

// The game's data folder: `override` (--assets) when given, else the first found by
// engine::findDataFolder(). Empty, with `error` set to one line naming what was looked for
// and where, when there is none.
std::filesystem::path gameDataDir(const std::string& override, std::string& error);

}  // namespace app
