/*
 * Builds the per-user folders from the environment and finds the game data; when there is none,
 * the reason goes into `error`.
 */
#include "app/paths.h"

#include <cstdlib>

#include "engine/core/data_location.h"

namespace app {
namespace {
// A relative value is ignored like an unset or empty one. With HOME=/home/u, XDG_CACHE_HOME=/tmp/c
// gives /tmp/c/wildscope but XDG_CACHE_HOME=c gives /home/u/.cache/wildscope; without HOME the
// path starts at the working directory.
std::filesystem::path xdg(const char* var, const char* fallback) {
  if (const char* v = std::getenv(var); v && *v && std::filesystem::path(v).is_absolute())
    return std::filesystem::path(v) / "wildscope";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / fallback / "wildscope";
}
}  // namespace

std::filesystem::path defaultDataDir() { return xdg("XDG_DATA_HOME", ".local/share"); }
std::filesystem::path defaultConfigDir() { return xdg("XDG_CONFIG_HOME", ".config"); }
std::filesystem::path defaultCacheDir() { return xdg("XDG_CACHE_HOME", ".cache"); }

std::filesystem::path gameDataDir(const std::string& override, std::string& error) {
  if (!override.empty()) {
    // A wrong override ends here; going on to the search would hide a mistyped folder.
    if (engine::isDataFolder(override)) return override;
    error = "--assets " + override + ": no scenes/index.json there";
    return {};
  }
  if (auto found = engine::findDataFolder()) return *found;
  error = "no game data found: looked for scenes/index.json in";
  const char* separator = " ";
  for (const std::filesystem::path& dir : engine::dataSearchPath()) {
    error += separator + dir.string();
    separator = ", ";
  }
  error += " (reinstall the game, or name the folder with --assets DIR)";
  return {};
}

}  // namespace app
