#pragma once
// Where the game's data is: the scenes, templates, clip tables, textures and baked
// navigation meshes. The build tree and every install prefix share one layout, with the
// data folder at a fixed place relative to the executable, so either works wherever it
// was moved; an installed copy elsewhere is found through $XDG_DATA_DIRS.
#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

// True when `dir` holds the game's data (its scene index).
bool isDataFolder(const std::filesystem::path& dir);

// The folders looked at, in order: the one next to the running executable, then
// wildscope/ under each absolute folder of $XDG_DATA_DIRS (default /usr/local/share and
// /usr/share).
std::vector<std::filesystem::path> dataSearchPath();

// The first folder of dataSearchPath() that holds the data.
std::optional<std::filesystem::path> findDataFolder();

// The asset folder a RuntimeOptions starts with: the one set here, else the found data
// folder (looked up once), else empty.
std::filesystem::path defaultAssetDir();
void setDefaultAssetDir(std::filesystem::path dir);

}  // namespace engine
