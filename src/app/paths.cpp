#include "app/paths.h"

#include <cstdlib>

namespace app {
namespace {
std::filesystem::path xdg(const char* var, const char* fallback) {
  if (const char* v = std::getenv(var); v && *v && std::filesystem::path(v).is_absolute())
    return std::filesystem::path(v) / "wildscope";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / fallback / "wildscope";
}
}  // namespace

std::filesystem::path defaultDataDir() { return xdg("XDG_DATA_HOME", ".local/share"); }
std::filesystem::path defaultConfigDir() { return xdg("XDG_CONFIG_HOME", ".config"); }

}  // namespace app
