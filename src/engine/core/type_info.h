#pragma once
// Reflection: each component type describes its fields and methods once; the registry
// serves scene loading, template cloning, messages, delayed calls, UI event bindings and
// automation scripts.
//
//   void DamageManager::describe(engine::Describe<DamageManager>& d) {
//     d.base<GameController>()
//      .field("hitpoints", &DamageManager::hitpoints)
//      .method("Damage", &DamageManager::Damage);
//   }
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_traits.h"
#include "engine/core/value.h"

namespace engine {

class Component;
class Entity;

struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::Other;
  bool isStatic = false;
  // Writes `value` into the field of `object` (nullptr for static fields).
  std::function<bool(void* object, const Value& value, const RefResolver& refs,
                     std::string& error)>
      set;
  std::function<Value(const void* object)> get;
  // Copies the field from one instance to another, remapping references (clones).
  std::function<void(const void* from, void* to, const RefRemap& remap)> copy;
  // For fields that hold a Text-like component, reads its displayed text (scripts).
  std::function<std::string(const void* object)> text;
};

struct MethodInfo {
  std::string name;
  bool hasArg = false;
  FieldKind argKind = FieldKind::Other;
  // Calls the method on `object`; `arg` is converted to the parameter type.
  std::function<void(Component& object, const Value& arg)> call;
};

struct TypeInfo {
  std::string name;
  const TypeInfo* base = nullptr;
  std::vector<const TypeInfo*> derived;
  std::size_t index = 0;  // dense, for per-type instance lists
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  // Whether the type (or a base below Component) defines the per-frame hooks; the
  // runtime only walks components that do.
  bool hasUpdate = true;
  bool hasLateUpdate = true;
  // Whether it defines a collision or trigger hook; physics skips the contacts of bodies
  // that no such component hears.
  bool hasContactHooks = true;

  bool isA(const TypeInfo& other) const;
  // Searches this type, then its bases.
  const FieldInfo* findField(std::string_view field) const;
  const MethodInfo* findMethod(std::string_view method) const;
};

class Registry {
 public:
  static Registry& instance();
  const TypeInfo* find(std::string_view name) const;
  const std::vector<TypeInfo*>& types() const { return types_; }
  TypeInfo& add(std::string name);

 private:
  std::vector<TypeInfo*> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
};

// "game::Singleton<game::GameManager>" → "Singleton<GameManager>".
std::string shortTypeName(const std::type_info& t);

template <typename T>
class Describe;

template <typename T>
const TypeInfo& typeOf();

template <typename T>
concept Describable = requires(Describe<T>& d) { T::describe(d); };

template <typename T>
class Describe {
 public:
  explicit Describe(TypeInfo& info) : info_(info) {}

  template <typename B>
  Describe& base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.base = &typeOf<B>();
    return *this;
  }

  template <typename C, typename V>
    requires std::is_base_of_v<C, T>
  Describe& field(std::string name, V C::*member) {
    using Tr = FieldTraits<V>;
    FieldInfo f;
    f.name = std::move(name);
    f.kind = Tr::kKind;
    f.set = [member](void* o, const Value& v, const RefResolver& r, std::string& err) {
      return Tr::fromValue(v, static_cast<T*>(static_cast<Component*>(o))->*member, r, err);
    };
    f.get = [member](const void* o) {
      return Tr::toValue(static_cast<const T*>(static_cast<const Component*>(o))->*member);
    };
    f.copy = [member](const void* from, void* to, const RefRemap& remap) {
      Tr::copy(static_cast<const T*>(static_cast<const Component*>(from))->*member,
               static_cast<T*>(static_cast<Component*>(to))->*member, remap);
    };
    if constexpr (requires(const V& x) { Tr::text(x); }) {
      f.text = [member](const void* o) {
        return Tr::text(static_cast<const T*>(static_cast<const Component*>(o))->*member);
      };
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A class-level field; read and written through the type, with no instance.
  template <typename V>
  Describe& staticField(std::string name, V* variable) {
    using Tr = FieldTraits<V>;
    FieldInfo f;
    f.name = std::move(name);
    f.kind = Tr::kKind;
    f.isStatic = true;
    f.set = [variable](void*, const Value& v, const RefResolver& r, std::string& err) {
      return Tr::fromValue(v, *variable, r, err);
    };
    f.get = [variable](const void*) { return Tr::toValue(*variable); };
    f.copy = [](const void*, void*, const RefRemap&) {};
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <typename C, typename R>
    requires std::is_base_of_v<C, T>
  Describe& method(std::string name, R (C::*fn)()) {
    MethodInfo m;
    m.name = std::move(name);
    m.call = [fn](Component& o, const Value&) { (static_cast<T&>(o).*fn)(); };
    info_.methods.push_back(std::move(m));
    return *this;
  }

  template <typename C, typename R, typename A>
    requires std::is_base_of_v<C, T>
  Describe& method(std::string name, R (C::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    using Tr = FieldTraits<Arg>;
    MethodInfo m;
    m.name = std::move(name);
    m.hasArg = true;
    m.argKind = Tr::kKind;
    m.call = [fn, mname = m.name](Component& o, const Value& v) {
      Arg a{};
      std::string err;
      if (!v.isNull() && !Tr::fromValue(v, a, RefResolver::live(), err))
        throw EngineError("argument of " + mname + ": " + err);
      (static_cast<T&>(o).*fn)(a);
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }

 private:
  TypeInfo& info_;
};

template <typename T>
const TypeInfo& typeOf() {
  static TypeInfo& info = [] () -> TypeInfo& {
    TypeInfo& t = Registry::instance().add(shortTypeName(typeid(T)));
    constexpr bool kIsComponent = std::is_base_of_v<Component, T>;
    if constexpr (kIsComponent && !std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      t.create = [] { return std::unique_ptr<Component>(new T()); };
    if constexpr (kIsComponent) {
      // &T::onUpdate names the class that last declared the hook.
      t.hasUpdate = !std::is_same_v<decltype(&T::onUpdate), void (Component::*)()>;
      t.hasLateUpdate = !std::is_same_v<decltype(&T::onLateUpdate), void (Component::*)()>;
      t.hasContactHooks =
          !std::is_same_v<decltype(&T::onCollisionEnter), void (Component::*)(const Collision&)> ||
          !std::is_same_v<decltype(&T::onTriggerEnter), void (Component::*)(Collider&)> ||
          !std::is_same_v<decltype(&T::onTriggerExit), void (Component::*)(Collider&)>;
    }
    if constexpr (Describable<T>) {
      Describe<T> d(t);
      T::describe(d);
    }
    // A type that does not name its base hangs directly under Component; derived game
    // types name theirs with d.base<B>() so type queries find them through it.
    if (kIsComponent && !t.base && !std::is_same_v<T, Component>) t.base = &typeOf<Component>();
    if (t.base) const_cast<TypeInfo*>(t.base)->derived.push_back(&t);
    return t;
  }();
  return info;
}

// Makes a type known by name to scenes and scripts (call from a module's registration).
template <typename T>
void registerType() {
  (void)typeOf<T>();
}

}  // namespace engine
