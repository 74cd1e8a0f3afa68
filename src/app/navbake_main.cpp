// wildscope_navbake ASSETS DIR: builds the navigation mesh of every scene listed in ASSETS
// that has walkable ground and writes it to DIR as <input hash>.navmesh, the folder the game
// reads baked meshes from. Run by the build whenever the scenes or the engine change; replaces what
// DIR held, so no mesh of an older scene stays behind.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/registration.h"
#include "engine/core/data_location.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/navigation/navigation_service.h"

namespace {

constexpr int kMaxBuildIndex = 256;  // scene indices looked at; the list is far shorter

// Leaves DIR existing and without meshes. False (printed) when that is not possible.
bool emptyFolder(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "wildscope_navbake: cannot create %s: %s\n", dir.c_str(),
                 ec.message().c_str());
    return false;
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().extension() == ".navmesh") std::filesystem::remove(entry.path(), ec);
  }
  return true;
}

int bake(const std::filesystem::path& assets, const std::filesystem::path& dir) {
  if (!engine::isDataFolder(assets)) {
    std::fprintf(stderr, "wildscope_navbake: no scenes/index.json in %s\n", assets.c_str());
    return 1;
  }
  if (!emptyFolder(dir)) return 1;
  app::registerEverything();
  engine::log::setEcho(false);
  // Never read back what is being replaced; every mesh is built fresh into DIR.
  engine::NavigationService::setBakedCacheDir({});
  engine::RuntimeOptions options;  // no data or cache folder: nothing else is written to disk
  options.assetDir = assets;
  engine::Runtime rt(options);
  rt.service<engine::NavigationService>().setCacheDirs({dir, {}});
  int baked = 0;
  for (int i = 0; i < kMaxBuildIndex; ++i) {
    const std::string name = rt.scenes().sceneNameAt(i);
    if (name.empty()) continue;
    if (!rt.scenes().loadSceneNow(name)) {
      std::printf("wildscope_navbake: %s not loaded; skipped\n", name.c_str());
      continue;
    }
    const engine::NavMesh& mesh = rt.service<engine::NavigationService>().mesh();
    if (mesh.empty()) continue;  // no walkable ground (menus)
    std::printf("wildscope_navbake: %s: %d tiles in %.0f ms\n", name.c_str(), mesh.stats().tiles,
                mesh.stats().buildMilliseconds);
    ++baked;
  }
  std::printf("wildscope_navbake: %d meshes in %s\n", baked, dir.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: wildscope_navbake ASSETS DIR\n");
    return 2;
  }
  try {
    return bake(argv[1], argv[2]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "wildscope_navbake: %s\n", e.what());
    return 1;
  }
}
