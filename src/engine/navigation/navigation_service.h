#pragma once
// Navigation of one runtime: builds the scene's mesh when a scene loads (from NavStatic
// components and registered geometry sources; cached under the runtime's cache folder's
// navmeshes/, and found ready-made in the baked folder when the scene is unchanged), owns
// the crowd, and moves every NavAgent after the frame's updates.
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/service.h"
#include "engine/navigation/nav_crowd.h"
#include "engine/navigation/nav_mesh.h"

namespace engine {

class NavAgent;

class NavigationService : public Service {
 public:
  explicit NavigationService(Runtime& runtime);
  ~NavigationService() override;

  // The current scene's mesh, built on first use if the scene loaded before this
  // service existed.
  NavMesh& mesh();
  // Rebuilds from the scene as it is now (after moving or adding NavStatic geometry);
  // every agent is placed onto the new mesh. False when the build failed (empty mesh).
  bool rebuild();

  // The folder of meshes baked with the game, read after the runtime's own cache folder.
  // Process-wide; defaults to navmeshes/ in the game's data folder, empty: none.
  static void setBakedCacheDir(std::filesystem::path dir);
  static std::filesystem::path bakedCacheDir();
  // Replaces this runtime's cache folders for the next builds (the bake writes its own).
  void setCacheDirs(NavCacheDirs dirs) { cacheDirs_ = std::move(dirs); }

  void onFrameStart() override;
  void onSceneUnloading() override;
  void onSceneLoaded() override;
  void onAfterUpdate() override;

  // Used by NavAgent.
  void addAgent(NavAgent& agent);
  void removeAgent(NavAgent& agent);
  NavCrowd* crowd() { return crowd_.get(); }

 private:
  void ensureBuilt();
  // A new crowd on the current mesh holding every registered agent.
  void recreateCrowd(int capacity);
  NavCacheDirs cacheDirs() const;

  Runtime& runtime_;
  NavMesh mesh_;
  std::unique_ptr<NavCrowd> crowd_;
  std::vector<Ref<NavAgent>> agents_;
  std::optional<NavCacheDirs> cacheDirs_;
  int capacity_ = 128;
  bool built_ = false;
  bool loading_ = false;  // between a scene's unload and its replacement being in place
};

// Registers the navigation component types with the reflection registry.
void registerNavigationTypes();

}  // namespace engine
