#include "engine/core/data_location.h"

#include <cstdlib>
#include <mutex>
#include <string_view>
#include <system_error>

// Relative path from the folder of the executable to the data folder, the same in the
// build tree and in an install prefix (set by the build from the install layout).
#ifndef WS_DATA_FROM_BINARY
#define WS_DATA_FROM_BINARY "../share/wildscope"
#endif

namespace engine {
namespace {

std::filesystem::path executableFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

struct AssetDirState {
  std::mutex mutex;
  std::optional<std::filesystem::path> chosen;
};

AssetDirState& assetDirState() {
  static AssetDirState state;
  return state;
}

}  // namespace

bool isDataFolder(const std::filesystem::path& dir) {
  std::error_code ec;
  return !dir.empty() && std::filesystem::is_regular_file(dir / "scenes" / "index.json", ec);
}

std::vector<std::filesystem::path> dataSearchPath() {
  std::vector<std::filesystem::path> folders;
  if (const std::filesystem::path exeDir = executableFolder(); !exeDir.empty())
    folders.push_back((exeDir / WS_DATA_FROM_BINARY).lexically_normal());
  const char* env = std::getenv("XDG_DATA_DIRS");
  const std::string_view dirs = env && *env ? env : "/usr/local/share/:/usr/share/";
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string_view::npos) end = dirs.size();
    const std::filesystem::path dir(dirs.substr(start, end - start));
    // Relative entries are invalid by the XDG rules and would depend on the working folder.
    if (dir.is_absolute()) folders.push_back((dir / "wildscope").lexically_normal());
    start = end + 1;
  }
  return folders;
}

std::optional<std::filesystem::path> findDataFolder() {
  for (const std::filesystem::path& dir : dataSearchPath())
    if (isDataFolder(dir)) return dir;
  return std::nullopt;
}

std::filesystem::path defaultAssetDir() {
  AssetDirState& state = assetDirState();
  std::lock_guard lock(state.mutex);
  if (!state.chosen) state.chosen = findDataFolder().value_or(std::filesystem::path());
  return *state.chosen;
}

void setDefaultAssetDir(std::filesystem::path dir) {
  AssetDirState& state = assetDirState();
  std::lock_guard lock(state.mutex);
  state.chosen = std::move(dir);
}

}  // namespace engine
