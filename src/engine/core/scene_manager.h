#pragma once
// Scenes and templates from assets. Scene loads requested during a frame happen at the
// start of the next one; everything except entities marked to survive is replaced.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene_data.h"
#include "engine/math/math.h"

namespace engine {

class Runtime;
class Entity;
class Transform;

// Progress of an asynchronous load; isDone turns true at the frame boundary after the
// new scene is in place (or after the load failed, with `failed` set).
struct AsyncLoad {
  std::string scene;
  bool isDone = false;
  bool failed = false;
};

class SceneManager {
 public:
  explicit SceneManager(Runtime& runtime);
  ~SceneManager();

  // Requests a load at the start of the next frame. An unknown scene is logged and the
  // current scene stays.
  void loadScene(std::string_view name);
  void loadScene(int buildIndex);
  std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
  std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);
  // Loads at once (runner start-up, tests). False, logged, when the scene is missing or
  // malformed; the current scene then stays untouched.
  bool loadSceneNow(std::string_view name);
  // Loads scene data given as JSON text, as if read from `label` (tests).
  bool loadSceneFromText(std::string_view name, std::string_view json, std::string_view label);

  const std::string& activeSceneName() const { return activeName_; }
  int activeSceneIndex() const;
  int buildIndexOf(std::string_view name) const;  // -1 when not listed
  std::string sceneNameAt(int buildIndex) const;   // "" when not listed
  int sceneCount() const { return static_cast<int>(index_.size()); }
  bool hasScene(std::string_view name) const { return buildIndexOf(name) >= 0; }

  // Templates from assets/templates/<name>.json, compiled once and cached.
  const SceneData* templateData(std::string_view name);
  // Registers a template from JSON text (tests, generated content).
  bool addTemplateFromText(std::string_view name, std::string_view json);
  Entity* instantiate(std::string_view templateName, const Vec3& position, const Quat& rotation,
                      Transform* parent);

  // Called by Runtime::step at the start of a frame.
  void processRequests();

 private:
  struct Request {
    std::string name;
    std::shared_ptr<AsyncLoad> op;
  };
  void readIndex();
  bool apply(const std::string& name, const SceneData& data);
  std::shared_ptr<SceneData> compileFile(const std::filesystem::path& file, std::string& error);

  Runtime& runtime_;
  std::vector<std::string> index_;  // build index → name
  std::string activeName_;
  std::vector<Request> requests_;
  std::map<std::string, std::shared_ptr<SceneData>, std::less<>> templates_;
  std::vector<std::string> compiling_;  // templates being compiled, outermost first
};

}  // namespace engine
