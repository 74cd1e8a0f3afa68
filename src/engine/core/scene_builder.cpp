/*
 * Turns compiled scene data into detached entities and wires them together. Entities are made
 * first, parents before children, either fresh or by building a template's data recursively.
 * Components follow, and field values come last, with references translated from file-local ids to
 * live object ids. Since all entities and components exist by then, a reference may point forward
 * in the file. Activation is left to the caller, which applies it to the returned roots.
 */
#include "engine/core/scene_builder.h"

#include <unordered_map>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/type_info.h"

namespace engine {
namespace {

class BuildResolver final : public RefResolver {
 public:
  explicit BuildResolver(const std::unordered_map<std::int64_t, Entity*>& entities)
      : entities_(entities) {}

  bool resolve(const Value& data, RefTarget target, const TypeInfo* type, ObjectId& out,
               std::string& error) const override {
    const Value* idv = data.find("entity");
    bool isTransform = false, isComponent = false;
    if (!idv && (idv = data.find("transform"))) isTransform = true;
    if (!idv && (idv = data.find("component"))) isComponent = true;
    if (!idv) return error = "bad reference", false;
    auto it = entities_.find(idv->asInt());
    if (it == entities_.end()) return error = "unknown entity id", false;
    Entity* e = it->second;
    // The field's own target outranks the key used: a Transform field given {"entity": 5} receives
    // the id of entity 5's transform.
    if (target == RefTarget::Transform || (target == RefTarget::Any && isTransform)) {
      out = e->transform().id();
      return true;
    }
    if (target == RefTarget::Component || isComponent) {
      if (const Value* t = data.find("type")) type = Registry::instance().find(t->asString());
      Component* c = type ? e->findComponent(*type) : nullptr;
      if (!c) return error = "missing component", false;
      out = c->id();
      return true;
    }
    out = e->id();
    return true;
  }

 private:
  const std::unordered_map<std::int64_t, Entity*>& entities_;
};

}  // namespace

// Relies on parents standing before their children, or the lookup of ed.parent throws. The id
// table belongs to one call, so a template's ids cannot clash with those of the scene around it.
std::vector<Entity*> buildEntities(Runtime& rt, const SceneData& data, Transform* parent) {
  std::unordered_map<std::int64_t, Entity*> made;
  std::vector<Entity*> roots;
  for (const EntityData& ed : data.entities) {
    Entity* e = nullptr;
    if (ed.templ) {
      // The template's first root takes the place of this entity, so a template needs at least one
      // entity. Its own values stay unless the scene wrote the key.
      auto inner = buildEntities(rt, *ed.templ, nullptr);
      e = inner.front();
      const auto& g = ed.given;
      if (g.name) e->setName(ed.name);
      if (g.tag) e->setTag(ed.tag);
      if (g.layer) e->setLayer(ed.layer);
      if (g.active) e->setActive(ed.active);
      if (g.position) e->transform().setLocalPosition(ed.position);
      if (g.rotation) e->transform().setLocalRotation(ed.rotation);
      if (g.scale) e->transform().setLocalScale(ed.scale);
    } else {
      e = &rt.createDetachedEntity(ed.name);
      e->setTag(ed.tag);
      e->setLayer(ed.layer);
      e->setActive(ed.active);
      e->transform().setLocalPosition(ed.position);
      e->transform().setLocalRotation(ed.rotation);
      e->transform().setLocalScale(ed.scale);
    }
    made[ed.id] = e;
    Transform* p = ed.parent != -1 ? &made.at(ed.parent)->transform() : parent;
    if (p) rt.reparent(e->transform(), p);
    if (ed.parent == -1) roots.push_back(e);
  }
  // Components after all entities exist, fields after all components exist.
  std::vector<std::pair<Component*, const ComponentData*>> assigned;
  for (const EntityData& ed : data.entities) {
    Entity* e = made.at(ed.id);
    for (const ComponentData& cd : ed.components) {
      Component* c = ed.templ ? e->findComponent(*cd.type) : nullptr;
      // An override needs the exact type. If the search finds a component of another type, such as
      // a derived one, a new component is added beside it.
      if (!c || &c->type() != cd.type) c = &e->addComponent(*cd.type);
      assigned.emplace_back(c, &cd);
    }
  }
  BuildResolver resolver(made);
  for (auto& [c, cd] : assigned) {
    for (const FieldData& fd : cd->fields) {
      std::string err;
      // A field that fails is logged and the rest are still set.
      if (!fd.field->set(c, fd.value, resolver, err))
        logError("{}: {}: field '{}': {}", data.label, c->describeSelf(), fd.field->name, err);
    }
  }
  return roots;
}

}  // namespace engine
