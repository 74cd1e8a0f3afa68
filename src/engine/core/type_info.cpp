/*
 * Holds the process-wide tables of described types and enum names, and converts loaded values into
 * colours and event bindings. Types enter through Registry::add, which typeOf calls once per type;
 * lookups inside a type then climb from derived to base. Conversions return false with an error
 * text when the data does not fit. An event keeps object ids and method names, which are turned
 * into live objects and calls when it is invoked, and references written by scripts are resolved
 * by path in the current runtime.
 */
#include "engine/core/type_info.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <typeindex>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

bool TypeInfo::isA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

const FieldInfo* TypeInfo::findField(std::string_view field) const {
  // Starting at the most derived type lets its field hide a base field of the same name. The
  // result points into the type's vector, so adding fields later may invalidate it.
  for (const TypeInfo* t = this; t; t = t->base)
    for (const FieldInfo& f : t->fields)
      if (f.name == field) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::findMethod(std::string_view method) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const MethodInfo& m : t->methods)
      if (m.name == method) return &m;
  return nullptr;
}

Registry& Registry::instance() {
  // Built on first use, so types registered during static initialisation find it ready whatever
  // the order of the source files.
  static Registry r;
  return r;
}

const TypeInfo* Registry::find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

TypeInfo& Registry::add(std::string name) {
  auto* t = new TypeInfo();  // lives for the whole process, like the types it describes
  t->name = std::move(name);
  // Taken before the push, so it equals the type's position in types_ and stays dense.
  t->index = types_.size();
  types_.push_back(t);
  // emplace keeps an existing entry: if two types shorten to the same name, find() returns the
  // first, while types_ lists both.
  byName_.emplace(t->name, t);
  return *t;
}

std::string shortTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence free as the deleter. If it fails, the
  // raw type name is used.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string full = status == 0 && demangled ? demangled.get() : type.name();
  // This marker has to go first: it contains a space, which the loop below takes as the start of a
  // new segment, so part of it would survive. 23 is its length.
  for (std::size_t at; (at = full.find("(anonymous namespace)::")) != std::string::npos;)
    full.erase(at, 23);
  // Drop every namespace qualifier: "a::b::C<d::E>" → "C<E>".
  std::string out;
  std::size_t segmentStart = 0;
  for (std::size_t i = 0; i < full.size(); ++i) {
    const char c = full[i];
    if (c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
      // Cuts back to where the current name began. For "a::b::C<d::E>" the start is 0 until '<'
      // moves it to 2, so "d" is dropped from "C<d" and "E>" follows.
      out.resize(segmentStart);
      ++i;
      continue;
    }
    out.push_back(c);
    if (c == '<' || c == ',' || c == ' ') segmentStart = out.size();
  }
  return out;
}

// --- enums ---
namespace {
std::map<std::type_index, std::vector<std::string>>& enumTable() {
  static std::map<std::type_index, std::vector<std::string>> t;
  return t;
}
}  // namespace

void registerEnumNames(const std::type_info& type, std::vector<std::string> names) {
  // Registering the same enum again replaces its names, also for holders of a pointer from
  // enumNames(), since map entries do not move.
  enumTable()[std::type_index(type)] = std::move(names);
}

const std::vector<std::string>* enumNames(const std::type_info& type) {
  auto it = enumTable().find(std::type_index(type));
  return it == enumTable().end() ? nullptr : &it->second;
}

// --- numbers, colours ---
bool numbersFromValue(const Value& v, float* out, int count, const char* const* names,
                      std::string& err) {
  if (v.isArray()) {
    // A list must match the count exactly, while an object may leave names out.
    if (static_cast<int>(v.size()) != count) {
      err = "expected " + std::to_string(count) + " numbers";
      return false;
    }
    for (int i = 0; i < count; ++i) {
      const Value& e = v.asArray()[static_cast<std::size_t>(i)];
      if (!e.isNumber()) return err = "expected numbers", false;
      out[i] = static_cast<float>(e.asDouble());
    }
    return true;
  }
  if (v.isObject()) {
    for (int i = 0; i < count; ++i) {
      const Value* e = v.find(names[i]);
      if (e && !e->isNumber()) return err = std::string("'") + names[i] + "' is not a number", false;
      // An absent name reads as 0, so {"g": 1} with the names r, g, b gives 0, 1, 0. On failure,
      // earlier elements of out may already be written.
      out[i] = e ? static_cast<float>(e->asDouble()) : 0.0f;
    }
    return true;
  }
  err = "expected a list of " + std::to_string(count) + " numbers";
  return false;
}

bool FieldTraits<Color>::fromValue(const Value& v, Color& out, const RefResolver&,
                                   std::string& err) {
  if (v.isString()) {
    const std::string& s = v.asString();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return err = "expected #rrggbb", false;
    auto hex = [&](std::size_t at) {
      return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
    };
    // Offsets skip the '#': "#ff8000" gives 1, about 0.5 and 0, with alpha 1 because no fourth
    // pair is present.
    out = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
    return true;
  }
  if (v.isArray() && v.size() == 3) {
    static const char* const kNames[] = {"r", "g", "b"};
    float c[3];
    if (!numbersFromValue(v, c, 3, kNames, err)) return false;
    out = {c[0], c[1], c[2], 1.0f};
    return true;
  }
  static const char* const kNames[] = {"r", "g", "b", "a"};
  float c[4] = {1, 1, 1, 1};
  // Only three numbers are read here, leaving alpha at its preset 1; asking for four would turn
  // the absent "a" into 0 and make the colour transparent.
  if (v.isObject() && !v.has("a")) {
    if (!numbersFromValue(v, c, 3, kNames, err)) return false;
  } else if (!numbersFromValue(v, c, 4, kNames, err)) {
    return false;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

// --- events ---
bool FieldTraits<Event>::fromValue(const Value& v, Event& out, const RefResolver& r,
                                   std::string& err) {
  if (!v.isArray()) return err = "expected a list of bindings", false;
  // Filled aside and moved into out at the end, so one bad binding rejects the whole list and
  // leaves out as it was.
  Event e;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const Value& b = v.asArray()[i];
    const Value* target = b.find("target");
    const Value* method = b.find("method");
    if (!target || !method || !method->isString()) {
      err = "binding " + std::to_string(i) + " needs a target and a method";
      return false;
    }
    EventBinding binding;
    if (!r.resolve(*target, RefTarget::Any, nullptr, binding.target, err)) {
      err = "binding " + std::to_string(i) + ": " + err;
      return false;
    }
    binding.method = method->asString();
    if (const Value* a = b.find("arg")) binding.arg = *a;
    e.bindings.push_back(std::move(binding));
  }
  out = std::move(e);
  return true;
}

Value FieldTraits<Event>::toValue(const Event& e) {
  Value::Array a;
  for (const auto& b : e.bindings) {
    Value::Object o;
    o["method"] = b.method;
    o["arg"] = b.arg;
    a.push_back(std::move(o));
  }
  return a;
}

void Event::invoke(const Value& eventValue) const {
  // Copy first: a bound call may change this very event (a panel rebinding its buttons).
  const std::vector<EventBinding> calls = bindings;
  for (const EventBinding& b : calls) {
    // Looked up for each call in turn, because an earlier call may have destroyed a later target.
    // A missing one is logged and the rest still run.
    Object* target = findObject(b.target);
    if (!target) {
      logError("event binding '{}' has no target (destroyed or missing)", b.method);
      continue;
    }
    // An argument stored in the binding wins; a null one lets the event's own value through.
    const Value& arg = b.arg.isNull() ? eventValue : b.arg;
    if (auto* entity = dynamic_cast<Entity*>(target)) {
      // Entities are not components and have no method table here, so the one supported name is
      // matched by hand.
      if (b.method == "SetActive") {
        entity->setActive(arg.asBool());
      } else {
        logError("event binding: entity '{}' has no method '{}'", entity->name(), b.method);
      }
      continue;
    }
    if (auto* c = dynamic_cast<Component*>(target)) c->runtime().callMethod(*c, b.method, arg);
  }
}

void Event::add(Component& target, std::string method, Value arg) {
  // Stores the id rather than a pointer, so a target destroyed later is noticed in invoke()
  // instead of being left dangling.
  bindings.push_back({target.id(), std::move(method), std::move(arg)});
}

// --- references against the live world (scripts) ---
namespace {
class LiveResolver final : public RefResolver {
 public:
  bool resolve(const Value& data, RefTarget target, const TypeInfo* type, ObjectId& out,
               std::string& error) const override {
    const Value* path = data.find("path");
    Runtime* rt = Runtime::currentOrNull();
    if (!path || !path->isString() || !rt) {
      error = "a live reference is written as {\"path\": \"Root/Child\"}";
      return false;
    }
    Entity* e = rt->findByPath(path->asString());
    if (!e) return error = "no entity at '" + path->asString() + "'", false;
    // With any kind of target allowed, a reference without "type" means the entity itself; with
    // "type" it goes on to the component lookup.
    if (target == RefTarget::Entity || (target == RefTarget::Any && !data.has("type"))) {
      out = e->id();
      return true;
    }
    if (target == RefTarget::Transform) return out = e->transform().id(), true;
    // A type named in the data replaces the one the caller passed. An unknown name gives null and
    // ends in the same error as a missing component.
    if (const Value* t = data.find("type")) type = Registry::instance().find(t->asString());
    Component* c = type ? e->findComponent(*type) : nullptr;
    if (!c) return error = "no such component at '" + path->asString() + "'", false;
    out = c->id();
    return true;
  }
};
}  // namespace

const RefResolver& RefResolver::live() {
  // The resolver has no state and asks for the current runtime at each call, so one instance can
  // serve all callers.
  static LiveResolver r;
  return r;
}

}  // namespace engine
