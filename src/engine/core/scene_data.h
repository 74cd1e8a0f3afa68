#pragma once
// A scene or template compiled from JSON: types and fields looked up once, values
// checked, references validated. Instantiating it only creates and assigns.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/value.h"
#include "engine/math/math.h"

namespace engine {

struct TypeInfo;
struct FieldInfo;
struct SceneData;

struct FieldData {
  const FieldInfo* field;
  Value value;
};

struct ComponentData {
  const TypeInfo* type;
  std::vector<FieldData> fields;
};

struct EntityData {
  std::int64_t id = 0;      // file-local id
  std::int64_t parent = -1; // file-local id of the parent, -1 for a root
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1};
  std::vector<ComponentData> components;  // for a template instance: overrides and additions

  // An entity may instead be an instance of a template; `given` says which of the keys
  // above the scene wrote, so only those override the template's root.
  const SceneData* templ = nullptr;
  std::string templateName;
  struct Given {
    bool name, tag, layer, active, position, rotation, scale;
  } given{};
};

struct SceneData {
  std::string label;  // file name, for messages
  std::vector<EntityData> entities;  // parents before children
};

// Parses and checks scene/template JSON. `templates` resolves {"template": name} entities.
// On error returns nullptr and sets `error` to "file: entity 'X' (id N): field 'f': why".
class TemplateSource {
 public:
  virtual ~TemplateSource() = default;
  virtual const SceneData* templateData(std::string_view name) = 0;
};
std::shared_ptr<SceneData> compileSceneText(std::string_view json, const std::string& label,
                                            TemplateSource& templates, std::string& error);

}  // namespace engine
