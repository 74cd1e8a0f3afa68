/*
 * Keeps one navigation mesh and one crowd in step with the active scene. A rebuild gathers
 * settings and shapes from the runtime into one input, builds or clears the mesh, then replaces
 * the crowd, which is created on that mesh. Unloading a scene holds back lazy builds until the
 * loaded scene triggers its own; otherwise a frame start or a request for the mesh builds it.
 * Agents may register earlier, but join the crowd only once a build has run.
 */
#include "engine/navigation/navigation_service.h"

#include <algorithm>
#include <exception>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_geometry_source.h"
#include "engine/navigation/nav_mesh_build_settings.h"
#include "engine/navigation/nav_static.h"

namespace engine {
namespace {

constexpr float kMaxAgentRadius = 2.0f;  // metres; larger agents steer as this size

// Unset: the data folder's navmeshes/.
std::optional<std::filesystem::path>& bakedDir() {
  static std::optional<std::filesystem::path> dir;
  return dir;
}

}  // namespace

void NavigationService::setBakedCacheDir(std::filesystem::path dir) {
  bakedDir() = std::move(dir);
}

std::filesystem::path NavigationService::bakedCacheDir() {
  // A path set to empty still counts as set, so it turns the baked folder off instead of falling
  // back to the default.
  if (bakedDir()) return *bakedDir();
  const std::filesystem::path data = defaultAssetDir();
  // An empty data folder stays empty; appending to it would give a path relative to the working
  // directory.
  return data.empty() ? data : data / "navmeshes";
}

NavCacheDirs NavigationService::cacheDirs() const {
  if (cacheDirs_) return *cacheDirs_;
  const auto& cacheDir = runtime_.options().cacheDir;
  return {cacheDir.empty() ? std::filesystem::path() : cacheDir / "navmeshes", bakedCacheDir()};
}

NavigationService::NavigationService(Runtime& runtime) : runtime_(runtime) {}

NavigationService::~NavigationService() = default;

NavMesh& NavigationService::mesh() {
  ensureBuilt();
  return mesh_;
}

void NavigationService::ensureBuilt() {
  if (!built_ && !loading_) rebuild();
}

bool NavigationService::rebuild() {
  // Set before the work, so a failed build counts as done and ensureBuilt() does not retry it
  // every frame.
  built_ = true;
  loading_ = false;
  bool ok = true;
  try {
    NavBuildInput input;
    if (auto* settings = runtime_.findFirst<NavMeshBuildSettings>()) {
      input.settings = settings->settings();
    }
    for (NavStatic* shape : runtime_.findAll<NavStatic>()) {
      if (shape->enabled()) shape->appendTo(input);
    }
    collectNavGeometry(runtime_, input);
    if (input.indices.empty()) {
      mesh_.clear();  // a menu or a scene without walkable ground
    } else {
      ok = mesh_.build(input, cacheDirs());
    }
  } catch (const std::exception& e) {
    logError("navigation: scene '{}' mesh not built: {}", runtime_.scenes().activeSceneName(),
             e.what());
    // Drops whatever the failed build left; the crowd below is still created, which addAgent()
    // relies on once built_ is set.
    mesh_.clear();
    ok = false;
  }
  recreateCrowd(capacity_);
  return ok;
}

void NavigationService::recreateCrowd(int capacity) {
  // Goals survive the move into the new crowd (a grown crowd, agents kept across loads).
  std::vector<std::pair<NavAgent*, std::optional<Vec3>>> moving;
  for (const Ref<NavAgent>& ref : agents_) {
    NavAgent* agent = ref.get();
    if (!agent) continue;
    std::optional<Vec3> goal;
    // Read before the id is cleared and the old crowd destroyed, since the goal is looked up there
    // by that id.
    if (crowd_ && crowd_->contains(agent->id_)) goal = crowd_->destination(agent->id_);
    agent->id_ = {};
    agent->attached_ = false;
    moving.emplace_back(agent, goal);
  }
  crowd_.reset();
  crowd_ = std::make_unique<NavCrowd>(mesh_, capacity, kMaxAgentRadius);
  for (auto& [agent, goal] : moving) agent->attach(*crowd_, goal);
}

void NavigationService::onSceneUnloading() { loading_ = true; }

void NavigationService::onSceneLoaded() { rebuild(); }

void NavigationService::onFrameStart() { ensureBuilt(); }

void NavigationService::onAfterUpdate() {
  const float dt = runtime_.clock().deltaTime;
  // Written as !(dt > 0) so that a NaN step is skipped as well as a zero one.
  if (!crowd_ || agents_.empty() || !(dt > 0)) return;
  for (const Ref<NavAgent>& ref : agents_) {
    if (NavAgent* agent = ref.get()) agent->beforeCrowdUpdate(*crowd_);
  }
  // Every agent's before hook has run by now and no after hook has, so all agents share the same
  // step.
  crowd_->update(dt);
  for (const Ref<NavAgent>& ref : agents_) {
    if (NavAgent* agent = ref.get()) agent->afterCrowdUpdate(*crowd_, dt);
  }
}

void NavigationService::addAgent(NavAgent& agent) {
  const Ref<NavAgent> ref(agent);
  if (std::find(agents_.begin(), agents_.end(), ref) == agents_.end()) agents_.push_back(ref);
  // While a scene loads, or before the first build, agents are placed by the build.
  if (!built_ || loading_ || agent.attached_) return;
  // With capacity 128, the 129th agent raises it to 256. That agent is already in agents_, so
  // recreateCrowd() attaches it too, and the return avoids a second attach.
  if (crowd_->agentCount() >= capacity_) {
    capacity_ *= 2;
    recreateCrowd(capacity_);
    return;
  }
  agent.attach(*crowd_, std::nullopt);
}

void NavigationService::removeAgent(NavAgent& agent) {
  // Must come before the id is cleared, as the crowd finds the agent by it.
  if (crowd_) crowd_->removeAgent(agent.id_);
  agent.id_ = {};
  agent.attached_ = false;
  agent.pendingGoal_.reset();
  const Ref<NavAgent> ref(agent);
  agents_.erase(std::remove(agents_.begin(), agents_.end(), ref), agents_.end());
}

NavMesh& NavMesh::current() { return Runtime::current().service<NavigationService>().mesh(); }

void registerNavigationTypes() {
  registerEnumNames(typeid(NavStaticShape), {"Box", "HeightField"});
  registerType<NavAgent>();
  registerType<NavStatic>();
  registerType<NavMeshBuildSettings>();
}

}  // namespace engine
