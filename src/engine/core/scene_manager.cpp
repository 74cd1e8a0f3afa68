/*
 * Loads scenes and templates from the asset folder and puts them into the runtime. Requests by
 * name or build index are queued, and processRequests carries out the last one. The file is
 * compiled before the running scene is torn down, so a load that fails there leaves the world as
 * it was. Templates are compiled on first use and cached; compiling one may call back into
 * templateData for those it contains, and compiling_ holds the names in progress.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_builder.h"
#include "engine/core/text_file.h"

namespace engine {
namespace {

// Bounds the table that a single entry can demand: index 4095 grows it to 4096 names.
constexpr int kMaxBuildIndex = 4095;
constexpr std::size_t kMaxTemplateNesting = 32;

// The largest hunting scene is about a megabyte.
constexpr std::size_t kMaxSceneBytes = 64u << 20;

// Names from assets must not walk out of their folder.
bool isPlainName(std::string_view name) {
  // The two dots are refused anywhere in the name, so "a..b" is not plain either.
  return !name.empty() && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

// Hands the compiler's template lookups back to the manager, so nested templates go through the
// same cache and cycle check as direct ones.
class ManagerTemplates final : public TemplateSource {
 public:
  explicit ManagerTemplates(SceneManager& m) : m_(m) {}
  const SceneData* templateData(std::string_view name) override { return m_.templateData(name); }

 private:
  SceneManager& m_;
};

}  // namespace

// The index is read right here, so the runtime's options must already be set when the manager is
// constructed.
SceneManager::SceneManager(Runtime& runtime) : runtime_(runtime) { readIndex(); }
SceneManager::~SceneManager() = default;

void SceneManager::readIndex() {
  const auto file = runtime_.options().assetDir / "scenes" / "index.json";
  std::string text, why;
  if (!std::filesystem::exists(file)) return;  // no scene list: only explicit loads work
  if (!readTextFile(file, kMaxSceneBytes, text, why)) {
    logError("{}: cannot read the scene list: {}", file.string(), why);
    return;
  }
  std::string err;
  auto v = Value::parse(text, &err);
  if (!v) {
    logError("{}: not valid JSON: {}", file.string(), err);
    return;
  }
  const Value* list = v->isArray() ? &*v : v->find("scenes");
  if (!list) {
    logError("{}: expected a list of scenes", file.string());
    return;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Value& s = list->asArray()[i];
    // A bare string takes the next free index; an object names its own. An object with index 2 in
    // an empty table makes three places, and 0 and 1 stay empty until another entry fills them.
    if (s.isString()) {
      index_.push_back(s.asString());
      continue;
    }
    // A build index sizes the table, so it must be a small whole number.
    const Value* at = s.find("index");
    const Value* name = s.find("name");
    // The range is tested first, so asInt sees just small values. The comparison then refuses
    // fractions: 2.5 does not equal its whole part.
    const bool indexOk = at && at->isNumber() && at->asDouble() >= 0 && at->asDouble() <= kMaxBuildIndex &&
                         at->asDouble() == static_cast<double>(at->asInt());
    if (!indexOk || !name || !name->isString()) {
      logError("{}: entry {} needs a \"name\" and an \"index\" from 0 to {}; skipped", file.string(), i + 1,
               kMaxBuildIndex);
      continue;
    }
    const auto idx = static_cast<std::size_t>(at->asInt());
    if (index_.size() <= idx) index_.resize(idx + 1);
    index_[idx] = name->asString();
  }
}

int SceneManager::activeSceneIndex() const { return buildIndexOf(activeName_); }

int SceneManager::buildIndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < index_.size(); ++i)
    if (index_[i] == name) return static_cast<int>(i);
  return -1;
}

std::string SceneManager::sceneNameAt(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(index_.size())) return {};
  return index_[static_cast<std::size_t>(buildIndex)];
}

void SceneManager::loadScene(std::string_view name) { (void)loadSceneAsync(name); }
void SceneManager::loadScene(int buildIndex) { (void)loadSceneAsync(buildIndex); }

// Nothing is loaded here, so a component can ask for a scene from its own method without being
// destroyed in the middle of it. The returned object is completed by processRequests.
std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncLoad>();
  op->scene = std::string(name);
  requests_.push_back({std::string(name), op});
  return op;
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(int buildIndex) {
  const std::string name = sceneNameAt(buildIndex);
  // An index outside the table and a gap inside it both give an empty name. The caller gets an
  // operation that is already done and failed, so it can be polled like the others.
  if (name.empty()) {
    logError("scene with build index {} is not in the scene list", buildIndex);
    auto op = std::make_shared<AsyncLoad>();
    op->isDone = op->failed = true;
    return op;
  }
  return loadSceneAsync(name);
}

void SceneManager::processRequests() {
  if (requests_.empty()) return;
  // Taken out before loading: a request made by a hook during the load lands in the emptied list
  // and waits for the next call.
  auto pending = std::move(requests_);
  requests_.clear();
  // Several requests in one frame: the last one wins, the others complete with it.
  const bool ok = loadSceneNow(pending.back().name);
  for (auto& r : pending) {
    // A request that was overtaken counts as failed even if the load succeeds. With A, B and C
    // queued, C is loaded, and A and B end up done and failed.
    r.op->failed = !ok || &r != &pending.back();
    r.op->isDone = true;
  }
}

std::shared_ptr<SceneData> SceneManager::compileFile(const std::filesystem::path& file,
                                                     std::string& error) {
  std::string text, why;
  if (!readTextFile(file, kMaxSceneBytes, text, why)) {
    error = file.string() + ": cannot read the file: " + why;
    return nullptr;
  }
  ManagerTemplates templates(*this);
  // The label is the bare file name, so messages about the contents carry no folder. The adapter
  // is needed during the call alone; the result points at the cached templates.
  return compileSceneText(text, file.filename().string(), templates, error);
}

bool SceneManager::loadSceneNow(std::string_view name) {
  if (!isPlainName(name)) {
    logError("scene name '{}' is not a plain name", name);
    return false;
  }
  const auto file = runtime_.options().assetDir / "scenes" / (std::string(name) + ".json");
  if (!std::filesystem::exists(file)) {
    logError("scene '{}' does not exist ({}); the current scene stays", name, file.string());
    return false;
  }
  std::string error;
  auto data = compileFile(file, error);
  if (!data) {
    logError("scene '{}' not loaded: {}", name, error);
    return false;
  }
  return apply(std::string(name), *data);
}

bool SceneManager::loadSceneFromText(std::string_view name, std::string_view json,
                                     std::string_view label) {
  std::string error;
  ManagerTemplates templates(*this);
  auto data = compileSceneText(json, std::string(label), templates, error);
  if (!data) {
    logError("scene '{}' not loaded: {}", name, error);
    return false;
  }
  return apply(std::string(name), *data);
}

// The order matters: services hear of the unloading while the old entities still exist, and of the
// loading after the new ones are activated.
bool SceneManager::apply(const std::string& name, const SceneData& data) {
  // Indexed, with the size read each time round, so a service added by a hook does not break the
  // loop.
  for (std::size_t i = 0; i < runtime_.services().size(); ++i) runtime_.services()[i]->onSceneUnloading();
  std::vector<Entity*> unloaded;
  // The flag is asked of the roots alone; one set on a child does not save it.
  for (Entity* root : runtime_.rootEntities())
    if (!root->survivesLoads()) unloaded.push_back(root);
  runtime_.destroyImmediate(unloaded);
  // Set before anything is activated, so hooks that ask for the active scene get the new name.
  activeName_ = name;
  const auto roots = buildEntities(runtime_, data);
  // Activation starts after the whole scene is built, so the first hooks can already reach every
  // entity in it.
  for (Entity* root : roots) runtime_.applyActivation(*root);
  for (std::size_t i = 0; i < runtime_.services().size(); ++i) runtime_.services()[i]->onSceneLoaded();
  logInfo("scene '{}' loaded", name);
  return true;
}

// The pointer belongs to the cache, not to the caller. Failures are not cached, so a broken
// template is tried and logged again at the next request.
const SceneData* SceneManager::templateData(std::string_view name) {
  auto it = templates_.find(name);
  if (it != templates_.end()) return it->second.get();
  if (!isPlainName(name)) {
    logError("template name '{}' is not a plain name", name);
    return nullptr;
  }
  // A template that names itself, directly or through others, would be compiled forever.
  const auto chain = [&] {
    std::string text;
    for (const std::string& t : compiling_) text += t + " -> ";
    return text + std::string(name);
  };
  // If A contains B and B contains A, the second request for A finds compiling_ holding A and B,
  // and the log shows "A -> B -> A".
  if (std::find(compiling_.begin(), compiling_.end(), name) != compiling_.end()) {
    logError("template '{}' includes itself ({})", name, chain());
    return nullptr;
  }
  // With 32 templates in progress, a 33rd inside them is refused. This also limits the recursion,
  // since each level is a compile within a compile.
  if (compiling_.size() >= kMaxTemplateNesting) {
    logError("templates nest deeper than {} ({})", kMaxTemplateNesting, chain());
    return nullptr;
  }
  const auto file = runtime_.options().assetDir / "templates" / (std::string(name) + ".json");
  std::string error;
  // The name is listed just while its file compiles, and it is removed before the result is looked
  // at, so the failure returns below leave the list balanced.
  compiling_.emplace_back(name);
  auto data = compileFile(file, error);
  compiling_.pop_back();
  if (!data) {
    logError("template '{}' not loaded: {}", name, error);
    return nullptr;
  }
  if (data->entities.empty()) {
    logError("template '{}' has no entities", name);
    return nullptr;
  }
  // Taken before the move below empties `data`.
  const SceneData* raw = data.get();
  templates_.emplace(std::string(name), std::move(data));
  return raw;
}

bool SceneManager::addTemplateFromText(std::string_view name, std::string_view json) {
  std::string error;
  ManagerTemplates templates(*this);
  auto data = compileSceneText(json, std::string(name), templates, error);
  if (!data || data->entities.empty()) {
    // An empty error means the text compiled but held no entities.
    logError("template '{}' not added: {}", name, error.empty() ? "no entities" : error);
    return false;
  }
  templates_[std::string(name)] = std::move(data);
  return true;
}

// The given position and rotation replace those of the template's root, while its scale is kept.
// They are set after the root has its parent, and activation comes last, so hooks see the final
// place.
Entity* SceneManager::instantiate(std::string_view templateName, const Vec3& position,
                                  const Quat& rotation, Transform* parent) {
  const SceneData* data = templateData(templateName);
  if (!data) return nullptr;
  const auto roots = buildEntities(runtime_, *data, parent);
  // There is at least one root, because empty templates are kept out of the cache.
  Entity* root = roots.front();
  // A template is one tree; extra roots (authoring slips) come along under the first.
  for (std::size_t i = 1; i < roots.size(); ++i) runtime_.reparent(roots[i]->transform(), &root->transform());
  root->transform().setPositionAndRotation(position, rotation);
  runtime_.applyActivation(*root);
  return root;
}

}  // namespace engine
