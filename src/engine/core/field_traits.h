/*
 * Gives each supported field type a FieldTraits specialisation with a kind tag, fromValue, toValue
 * and copy, chosen at compile time from the C++ type. Reading goes from a Value through fromValue,
 * which returns false and fills err on bad input; references are handed to a RefResolver to become
 * object ids. Cloning goes through copy, where a RefRemap swaps old ids for new ones. Lists build
 * on the traits of their element type, so errors and remapping work at any depth.
 */
#pragma once
// How each kind of reflected field converts to and from a Value, and how it copies when
// an entity tree is cloned (references inside the tree are remapped to the clone).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/value.h"
#include "engine/math/math.h"

namespace engine {

class Entity;
class Transform;
class Component;
struct TypeInfo;
template <typename T>
const TypeInfo& typeOf();

enum class FieldKind {
  Bool, Int, Float, String, Vec2, Vec3, Quat, Color, Enum,
  EntityRef, TransformRef, ComponentRef, List, Event, Other
};

enum class RefTarget { Entity, Transform, Component, Any };

// Turns reference data ({"entity": id}, {"transform": id}, {"component": id, "type": T},
// or a path) into an object id. Scene loading resolves ids of the file being loaded.
class RefResolver {
 public:
  virtual ~RefResolver() = default;
  // Returns false with error filled in when the data cannot be resolved. Ref fields pass a type
  // only for component targets and null for entities and transforms, so an implementation must
  // accept a null type.
  virtual bool resolve(const Value& data, RefTarget target, const TypeInfo* type, ObjectId& out,
                       std::string& error) const = 0;
  // Resolves {"path": "Root/Child"} (and {"path": ..., "type": T}) against the live world.
  static const RefResolver& live();
};

// Old object id → new object id, for clones.
struct RefRemap {
  std::unordered_map<ObjectId, ObjectId> map;
  ObjectId operator()(ObjectId id) const {
    auto it = map.find(id);
    // An id that is not in the map comes back unchanged, so a clone still points at the same
    // outside object. With the map {5→9}, 5 becomes 9 and 7 stays 7.
    return it == map.end() ? id : it->second;
  }
};

// Names for an enum so scenes and scripts can write them as text.
void registerEnumNames(const std::type_info& type, std::vector<std::string> names);
// Callers test the result for null and then treat an enum with no names as numbers only. A name's
// position in the list is its enum value, so the names must follow values counted from 0 without
// gaps.
const std::vector<std::string>* enumNames(const std::type_info& type);

struct EventBinding {
  ObjectId target = kNullId;  // an entity or a component
  std::string method;
  Value arg;  // null: pass the event's own value, if any
};

// A list of bound calls, run in order (button clicks, scrollbar changes).
struct Event {
  std::vector<EventBinding> bindings;
  void invoke(const Value& eventValue = {}) const;
  void add(Component& target, std::string method, Value arg = {});
};

// Declared without a body, so using a field type that has no specialisation fails to compile.
// Enable lets the integer, floating-point and enum versions select themselves by type property;
// their conditions must not overlap, or the choice becomes ambiguous.
template <typename V, typename Enable = void>
struct FieldTraits;

template <typename V>
struct SimpleCopy {
  // Plain values hold no object ids, so the remap is ignored.
  static void copy(const V& from, V& to, const RefRemap&) { to = from; }
};

template <>
struct FieldTraits<bool> : SimpleCopy<bool> {
  static constexpr FieldKind kKind = FieldKind::Bool;
  static bool fromValue(const Value& v, bool& out, const RefResolver&, std::string& err) {
    // The comma expression sets err and then returns false, leaving out as it was. The other
    // traits use the same form.
    if (!v.isBool() && !v.isNumber()) return err = "expected a bool", false;
    out = v.asBool();
    return true;
  }
  static Value toValue(bool b) { return b; }
};

template <typename V>
struct FieldTraits<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>>
    : SimpleCopy<V> {
  static constexpr FieldKind kKind = FieldKind::Int;
  static bool fromValue(const Value& v, V& out, const RefResolver&, std::string& err) {
    if (!v.isNumber() && !v.isBool()) return err = "expected an integer", false;
    // The limits are those of V, with the upper one capped at the largest int64. A uint8_t field
    // takes 0 to 255 and refuses 300; a uint64_t field stops at 9223372036854775807, since the
    // bounds passed here are signed.
    const auto i = v.intIn(static_cast<std::int64_t>(std::numeric_limits<V>::min()),
                           static_cast<std::int64_t>(std::min<std::uint64_t>(
                               std::numeric_limits<V>::max(), std::numeric_limits<std::int64_t>::max())));
    if (!i) return err = "integer out of range", false;
    out = static_cast<V>(*i);
    return true;
  }
  static Value toValue(V i) { return static_cast<std::int64_t>(i); }
};

template <typename V>
struct FieldTraits<V, std::enable_if_t<std::is_floating_point_v<V>>> : SimpleCopy<V> {
  static constexpr FieldKind kKind = FieldKind::Float;
  static bool fromValue(const Value& v, V& out, const RefResolver&, std::string& err) {
    if (!v.isNumber()) return err = "expected a number", false;
    const double d = v.asDouble();
    // Must come before the cast, because converting a double beyond the range of V is undefined.
    // For a float field 1e39 is refused, as the largest float is about 3.4e38; abs covers the
    // negative side too.
    if (std::abs(d) > static_cast<double>(std::numeric_limits<V>::max())) return err = "number out of range", false;
    out = static_cast<V>(d);
    return true;
  }
  static Value toValue(V d) { return static_cast<double>(d); }
};

template <>
struct FieldTraits<std::string> : SimpleCopy<std::string> {
  static constexpr FieldKind kKind = FieldKind::String;
  static bool fromValue(const Value& v, std::string& out, const RefResolver&, std::string& err) {
    if (v.isString()) return out = v.asString(), true;
    // A template or clip may be written as {"template": name} / {"clip": name}.
    if (auto* t = v.find("template"); t && t->isString()) return out = t->asString(), true;
    if (auto* c = v.find("clip"); c && c->isString()) return out = c->asString(), true;
    return err = "expected text", false;
  }
  static Value toValue(const std::string& s) { return s; }
  static std::string text(const std::string& s) { return s; }
};

// Writes count floats starting at out. Callers pass the address of x, so the members of Vec2 and
// Vec3 must stay adjacent floats in x, y, z order.
bool numbersFromValue(const Value& v, float* out, int count, const char* const* names,
                      std::string& err);

template <>
struct FieldTraits<Vec2> : SimpleCopy<Vec2> {
  static constexpr FieldKind kKind = FieldKind::Vec2;
  static bool fromValue(const Value& v, Vec2& out, const RefResolver&, std::string& err) {
    static const char* const kNames[] = {"x", "y"};
    return numbersFromValue(v, &out.x, 2, kNames, err);
  }
  static Value toValue(const Vec2& p) { return Value::Array{p.x, p.y}; }
};

template <>
struct FieldTraits<Vec3> : SimpleCopy<Vec3> {
  static constexpr FieldKind kKind = FieldKind::Vec3;
  static bool fromValue(const Value& v, Vec3& out, const RefResolver&, std::string& err) {
    static const char* const kNames[] = {"x", "y", "z"};
    return numbersFromValue(v, &out.x, 3, kNames, err);
  }
  static Value toValue(const Vec3& p) { return Value::Array{p.x, p.y, p.z}; }
};

// Rotations are written as Euler degrees [x, y, z].
template <>
struct FieldTraits<Quat> : SimpleCopy<Quat> {
  static constexpr FieldKind kKind = FieldKind::Quat;
  static bool fromValue(const Value& v, Quat& out, const RefResolver&, std::string& err) {
    static const char* const kNames[] = {"x", "y", "z"};
    Vec3 e;
    // The angles go into a local first, so a failed read leaves the rotation in out untouched.
    if (!numbersFromValue(v, &e.x, 3, kNames, err)) return false;
    out = euler(e);
    return true;
  }
  static Value toValue(const Quat& q) {
    // A quaternion does not keep the angles it was made from, so the ones written may differ from
    // those read while meaning the same rotation.
    const Vec3 e = eulerAngles(q);
    return Value::Array{e.x, e.y, e.z};
  }
};

// [r, g, b(, a)], {"r":…}, or "#rrggbb(aa)".
template <>
struct FieldTraits<Color> : SimpleCopy<Color> {
  static constexpr FieldKind kKind = FieldKind::Color;
  static bool fromValue(const Value& v, Color& out, const RefResolver&, std::string& err);
  static Value toValue(const Color& c) { return Value::Array{c.r, c.g, c.b, c.a}; }
};

template <typename E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : SimpleCopy<E> {
  static constexpr FieldKind kKind = FieldKind::Enum;
  static bool fromValue(const Value& v, E& out, const RefResolver&, std::string& err) {
    if (v.isNumber()) {
      // A number is checked against the int range but not against the names, so a value without a
      // name is let through.
      const auto i = v.intIn(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
      if (!i) return err = "enum value out of range", false;
      return out = static_cast<E>(*i), true;
    }
    if (v.isString()) {
      if (auto* names = enumNames(typeid(E))) {
        // The index of the matching name becomes the value: with the names Off and On, "On" gives
        // 1. If a name is listed twice, the first one wins.
        for (std::size_t i = 0; i < names->size(); ++i)
          if ((*names)[i] == v.asString()) return out = static_cast<E>(i), true;
      }
      return err = "unknown enum name '" + v.asString() + "'", false;
    }
    return err = "expected an enum number or name", false;
  }
  static Value toValue(E e) {
    const auto i = static_cast<std::int64_t>(e);
    // The test for i >= 0 keeps a negative value from turning into a huge index in the cast below.
    // A value outside the names is written as its number, which fromValue reads back.
    if (auto* names = enumNames(typeid(E)); names && i >= 0 &&
                                            i < static_cast<std::int64_t>(names->size()))
      return (*names)[static_cast<std::size_t>(i)];
    return i;
  }
};

template <typename T>
struct FieldTraits<Ref<T>> {
  // Only the exact types Entity and Transform get their own target; T of another type is looked up
  // as a component.
  static constexpr RefTarget kTarget = std::is_same_v<T, Entity>      ? RefTarget::Entity
                                       : std::is_same_v<T, Transform> ? RefTarget::Transform
                                                                      : RefTarget::Component;
  static constexpr FieldKind kKind = std::is_same_v<T, Entity>      ? FieldKind::EntityRef
                                     : std::is_same_v<T, Transform> ? FieldKind::TransformRef
                                                                    : FieldKind::ComponentRef;
  static bool fromValue(const Value& v, Ref<T>& out, const RefResolver& r, std::string& err) {
    // Null is valid input: it clears the reference without asking the resolver.
    if (v.isNull()) return out.reset(), true;
    ObjectId id = kNullId;
    const TypeInfo* type = nullptr;
    // With if constexpr, typeOf is not instantiated for Entity or Transform here.
    if constexpr (kTarget == RefTarget::Component) type = &typeOf<T>();
    if (!r.resolve(v, kTarget, type, id, err)) return false;
    out = Ref<T>::fromId(id);
    return true;
  }
  // Gives a description to read, not an id: the object's own text where T has describeSelf,
  // "object" where it does not, and an empty Value when the reference leads to nothing.
  static Value toValue(const Ref<T>& ref) {
    if constexpr (requires(T& t) { t.describeSelf(); }) {
      if (T* p = ref.get()) return p->describeSelf();
    }
    return ref.get() ? Value("object") : Value();
  }
  static void copy(const Ref<T>& from, Ref<T>& to, const RefRemap& remap) {
    // Works on the id alone, so the new object need not be looked up while the tree is being
    // copied.
    to = Ref<T>::fromId(remap(from.id()));
  }
  // A reference to a text element reads as its text in script expectations.
  static std::string text(const Ref<T>& ref)
    requires requires(const T& t) { t.text(); }
  {
    const T* p = ref.get();
    // A reference that leads to nothing reads as empty text instead of failing.
    return p ? std::string(p->text()) : std::string();
  }
};

template <typename V>
struct FieldTraits<std::vector<V>> {
  using E = FieldTraits<V>;
  static constexpr FieldKind kKind = FieldKind::List;
  static bool fromValue(const Value& v, std::vector<V>& out, const RefResolver& r,
                        std::string& err) {
    if (!v.isArray()) return err = "expected a list", false;
    // Items are read into a separate list and moved over at the end, so an error halfway leaves
    // out unchanged.
    std::vector<V> items(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (!E::fromValue(v.asArray()[i], items[i], r, err)) {
        // Appended piecewise: GCC 12 at -O3 misreads `"[" + std::to_string(i)` as an
        // overlapping copy (-Wrestrict, GCC bug 105329).
        std::string where(1, '[');
        where += std::to_string(i);
        where += "] ";
        // Put in front of the inner message, so nested lists show the outer index first. Indexes
        // count from 0: a bad item 1 inside list 2 reads "[2] [1] expected an integer".
        err.insert(0, where);
        return false;
      }
    }
    out = std::move(items);
    return true;
  }
  static Value toValue(const std::vector<V>& items) {
    Value::Array a;
    a.reserve(items.size());
    for (const auto& i : items) a.push_back(E::toValue(i));
    return a;
  }
  static void copy(const std::vector<V>& from, std::vector<V>& to, const RefRemap& remap) {
    to.resize(from.size());
    // Copies item by item through the element's traits, because assigning the whole vector would
    // leave references pointing into the original tree.
    for (std::size_t i = 0; i < from.size(); ++i) E::copy(from[i], to[i], remap);
  }
};

template <>
struct FieldTraits<Event> {
  static constexpr FieldKind kKind = FieldKind::Event;
  static bool fromValue(const Value& v, Event& out, const RefResolver& r, std::string& err);
  static Value toValue(const Event& e);
  static void copy(const Event& from, Event& to, const RefRemap& remap) {
    // Method names and arguments carry over as they are; the loop then redirects just the targets
    // that were cloned too.
    to = from;
    for (auto& b : to.bindings) b.target = remap(b.target);
  }
};

}  // namespace engine
