/*
 * Compiles scene or template JSON into SceneData, or stops at the first error with a text that
 * says where it is. One pass gathers ids, checks entity keys and collects component types; a
 * second converts the values, trying each field on a scratch component and checking references
 * against what the first pass gathered. The entities are then reordered so that parents precede
 * children. Problems inside the passes are thrown as LoadError and turned into a null result at
 * the end. Asking for a template may start another compile within this one.
 */
#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/core/scene_data.h"
#include "engine/core/transform.h"
#include "engine/core/type_info.h"

// Scene and template files: compile (parse, look up, check everything) before anything is
// built, so a bad file never leaves a half-loaded world.

namespace engine {
namespace {

// Thrown by fail and caught at the end of compileSceneText, so a problem deep inside a pass needs
// no error return at each level. It is not a std::exception, so a handler for those would not
// catch it.
struct LoadError {
  std::string text;
};

// What the compile knows about each file-local entity, for checking references.
struct EntityShape {
  // Types from the template's root, if there is one, followed by the entity's own list. Transform
  // is not among them, because the scene format does not list it as a component.
  std::vector<const TypeInfo*> components;
};

class CheckingResolver final : public RefResolver {
 public:
  explicit CheckingResolver(const std::unordered_map<std::int64_t, EntityShape>& shapes)
      : shapes_(shapes) {}

  // Checks a reference without any live object: the id must be known and, for a component, the
  // entity must have a matching type. If several of the keys are present, the first in the order
  // entity, transform, component counts.
  bool resolve(const Value& data, RefTarget target, const TypeInfo* type, ObjectId& out,
               std::string& error) const override {
    const Value* idv = nullptr;
    RefTarget given = RefTarget::Entity;
    if ((idv = data.find("entity"))) {
      given = RefTarget::Entity;
    } else if ((idv = data.find("transform"))) {
      given = RefTarget::Transform;
    } else if ((idv = data.find("component"))) {
      given = RefTarget::Component;
    } else {
      error = "expected {\"entity\": id}, {\"transform\": id} or {\"component\": id, \"type\": T}";
      return false;
    }
    if (!idv->isInt()) return error = "reference id must be an integer", false;
    auto it = shapes_.find(idv->asInt());
    if (it == shapes_.end()) {
      error = "reference to unknown entity id " + std::to_string(idv->asInt());
      return false;
    }
    if (target == RefTarget::Component || given == RefTarget::Component) {
      const TypeInfo* wanted = type;
      if (const Value* t = data.find("type")) {
        wanted = Registry::instance().find(t->asString());
        if (!wanted) return error = "unknown component type '" + t->asString() + "'", false;
        // The "type" in the data may narrow the field's type but not leave it: a field of a base
        // type accepts a derived type and refuses an unrelated one.
        if (type && !wanted->isA(*type)) {
          error = "'" + wanted->name + "' is not a " + type->name;
          return false;
        }
      }
      if (!wanted) return error = "a component reference needs a \"type\"", false;
      const auto& comps = it->second.components;
      // Every entity has a Transform though its shape does not list it, so it is accepted without
      // looking there.
      const bool has = wanted == &typeOf<Transform>() ||
                       std::any_of(comps.begin(), comps.end(),
                                   [&](const TypeInfo* c) { return c->isA(*wanted); });
      if (!has) {
        error = "entity id " + std::to_string(idv->asInt()) + " has no " + wanted->name;
        return false;
      }
    }
    out = 1;  // any non-null id: checking only
    return true;
  }

 private:
  // Refers to the caller's table, which must be complete before the first resolve. That is why
  // component types are gathered in a pass of their own: a reference may name an entity further
  // down the file.
  const std::unordered_map<std::int64_t, EntityShape>& shapes_;
};

std::string where(const std::string& label, const Value& entity, std::int64_t id) {
  const Value* name = entity.find("name");
  return label + ": entity '" + (name ? name->asString() : std::string("?")) + "' (id " +
         std::to_string(id) + ")";
}

// The parts join up as in "forest.json: entity 'Deer' (id 7): field 'layer': must be 0..31". An
// empty field leaves out the middle part.
[[noreturn]] void fail(const std::string& at, const std::string& field, const std::string& why) {
  throw LoadError{at + (field.empty() ? "" : ": field '" + field + "'") + ": " + why};
}

// The fallback stands in for a missing key alone. A key that is present but cannot be converted
// ends the compile, so a mistyped value does not quietly become the default.
template <typename V>
V readField(const Value& e, const char* key, V fallback, const std::string& at) {
  const Value* v = e.find(key);
  if (!v) return fallback;
  V out = fallback;
  std::string err;
  if (!FieldTraits<V>::fromValue(*v, out, RefResolver::live(), err)) fail(at, key, err);
  return out;
}

// An entity's component list (made empty when it has none). Mutable: the compile moves
// field values out of it.
Value::Array& componentsOf(Value& entity) {
  return entity["components"].array();
}

// A key outside this set is an error, so a new entity key has to be added here as well as read in
// pass 2.
const std::set<std::string, std::less<>> kEntityKeys = {
    "id", "name", "tag", "layer", "active", "position", "rotation", "scale",
    "parent", "components", "template"};

}  // namespace

// The result points into the data returned by `templates` and does not own it, so that data must
// outlive the result.
std::shared_ptr<SceneData> compileSceneText(std::string_view json, const std::string& label,
                                            TemplateSource& templates, std::string& error) {
  std::string parseError;
  auto root = Value::parse(json, &parseError);
  if (!root) {
    error = label + ": not valid JSON: " + parseError;
    return nullptr;
  }
  const Value* found = root->isArray() ? &*root : root->find("entities");
  if (!found || !found->isArray()) {
    error = label + ": expected a list of entities (or {\"entities\": [...]})";
    return nullptr;
  }
  // The document is ours: field values are moved out of it into the compiled data.
  Value* list = const_cast<Value*>(found);
  try {
    auto data = std::make_shared<SceneData>();
    data->label = label;
    std::unordered_map<std::int64_t, EntityShape> shapes;
    // Points into the document's array, which therefore must not grow or shrink until the compile
    // ends.
    std::unordered_map<std::int64_t, Value*> byId;
    std::vector<std::int64_t> fileOrder;
    shapes.reserve(list->size());
    byId.reserve(list->size());
    fileOrder.reserve(list->size());
    // Pass 1: ids, entity keys, component types.
    for (std::size_t i = 0; i < list->size(); ++i) {
      Value& e = list->array()[i];
      const Value* idv = e.find("id");
      // Names the entity by its position, counted from 0, since it has no checked id yet.
      auto at0 = [&] { return label + ": entity #" + std::to_string(i); };
      if (!e.isObject()) fail(at0(), "", "expected an object");
      if (!idv || !idv->isInt()) fail(at0(), "id", "every entity needs an integer id");
      const std::int64_t id = idv->asInt();
      const std::string at = where(label, e, id);
      // A second entity with the same id would replace the first in byId and mix its component
      // types into the same shape.
      if (byId.count(id)) fail(at, "id", "duplicate id");
      for (const auto& [k, v] : e.asObject())
        if (!kEntityKeys.count(k)) fail(at, k, "unknown entity key");
      byId[id] = &e;
      fileOrder.push_back(id);
      EntityShape& shape = shapes[id];
      if (const Value* t = e.find("template")) {
        const SceneData* td = templates.templateData(t->asString());
        if (!td || td->entities.empty()) fail(at, "template", "unknown template '" + t->asString() + "'");
        // Just the template's root counts, because the builder lets the instance's id stand for
        // that root. It is the first entity, as compiled data has parents before children.
        for (const auto& c : td->entities.front().components) shape.components.push_back(c.type);
      }
      for (const Value& c : componentsOf(e)) {
        const Value* type = c.find("type");
        if (!type || !type->isString()) fail(at, "type", "component without a type");
        const TypeInfo* info = Registry::instance().find(type->asString());
        if (!info) fail(at, "type", "unknown component type '" + type->asString() + "'");
        // Pass 2 calls create to get its scratch component, so a type without it must be refused
        // here.
        if (!info->create) fail(at, "type", "'" + info->name + "' cannot be created");
        if (info == &typeOf<Transform>()) fail(at, "type", "position/rotation/scale are entity keys");
        shape.components.push_back(info);
      }
    }
    // Pass 2: values, checked by writing them into scratch components.
    CheckingResolver checker(shapes);
    // One component per type serves the whole compile and is overwritten again and again. It is
    // there so that FieldInfo::set runs its conversion and checks; the compiled data keeps the
    // JSON value, not the component.
    std::unordered_map<const TypeInfo*, std::unique_ptr<Component>> scratch;
    for (const std::int64_t id : fileOrder) {
      Value& e = *byId[id];
      const std::string at = where(label, e, id);
      EntityData ed;
      ed.id = id;
      ed.name = readField<std::string>(e, "name", "Entity", at);
      ed.tag = readField<std::string>(e, "tag", "Untagged", at);
      ed.layer = readField<int>(e, "layer", 0, at);
      if (ed.layer < 0 || ed.layer > 31) fail(at, "layer", "must be 0..31");
      ed.active = readField<bool>(e, "active", true, at);
      ed.position = readField<Vec3>(e, "position", Vec3(0), at);
      ed.rotation = readField<Quat>(e, "rotation", Quat(1, 0, 0, 0), at);
      ed.scale = readField<Vec3>(e, "scale", Vec3(1), at);
      ed.parent = readField<std::int64_t>(e, "parent", -1, at);
      // The parent may come later in the file, so this tests just that it exists. Cycles show up
      // in the ordering below.
      if (ed.parent != -1 && !byId.count(ed.parent)) fail(at, "parent", "unknown parent id");
      if (const Value* t = e.find("template")) {
        ed.templ = templates.templateData(t->asString());
        ed.templateName = t->asString();
        // By now an absent key has been filled with its default. Without these flags an instance
        // with no "position" would move the template's root to 0, 0, 0.
        ed.given = {e.has("name"), e.has("tag"), e.has("layer"), e.has("active"),
                    e.has("position"), e.has("rotation"), e.has("scale")};
      }
      for (Value& c : componentsOf(e)) {
        const TypeInfo* info = Registry::instance().find(c.find("type")->asString());
        ComponentData cd{info, {}};
        // One less for the "type" key, which pass 1 made sure is there.
        cd.fields.reserve(c.size() - 1);
        auto& probe = scratch[info];
        if (!probe) probe = info->create();
        for (auto& [key, value] : c.object()) {
          if (key == "type") continue;
          const FieldInfo* f = info->findField(key);
          if (!f) fail(at, key, "no such field on " + info->name);
          if (f->isStatic) fail(at, key, "class-level fields are not scene data");
          std::string err;
          // The check reads the value, so it has to come before the move below.
          if (!f->set(probe.get(), value, checker, err)) fail(at, key, err);
          cd.fields.push_back({f, std::move(value)});
        }
        ed.components.push_back(std::move(cd));
      }
      data->entities.push_back(std::move(ed));
    }
    // Parents before children; reject cycles. Each sweep in file order takes what it can,
    // so a file already in order is one sweep.
    std::vector<EntityData> ordered;
    ordered.reserve(data->entities.size());
    std::unordered_set<std::int64_t> placed;
    placed.reserve(data->entities.size());
    std::vector<bool> taken(data->entities.size(), false);
    // An entity is taken once its parent is placed. With A the root, B its child and C the child
    // of B, the file order C, B, A needs three sweeps, and A, B, C needs one.
    while (ordered.size() < data->entities.size()) {
      bool progress = false;
      for (std::size_t i = 0; i < data->entities.size(); ++i) {
        EntityData& ed = data->entities[i];
        // An entity already taken has been moved from, so `taken` keeps it from being placed
        // twice.
        if (taken[i] || (ed.parent != -1 && !placed.count(ed.parent))) continue;
        taken[i] = true;
        placed.insert(ed.id);
        ordered.push_back(std::move(ed));
        progress = true;
      }
      // Unknown parents were refused in pass 2, so a sweep that places nothing means a cycle. The
      // entity reported is the first one left over, which may hang below the cycle instead of
      // being part of it.
      if (!progress) {
        for (std::size_t i = 0; i < data->entities.size(); ++i) {
          const std::int64_t id = data->entities[i].id;
          if (!taken[i]) fail(where(label, *byId[id], id), "parent", "parent cycle");
        }
      }
    }
    data->entities = std::move(ordered);
    return data;
  } catch (const LoadError& e) {
    error = e.text;
    return nullptr;
  }
}

}  // namespace engine
