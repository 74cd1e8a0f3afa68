/*
 * Reads a dynamic value as whichever type the caller asks for, falling back to zero, false or an
 * empty container instead of throwing, and carries it to and from JSON text. The const readers
 * leave the held variant alone, while array() and object() may replace it. dump() first copies the
 * tree into an nlohmann document, whereas parse() fills a Value through readJson. Destruction
 * walks nested containers with a work list.
 */
#include "engine/core/value.h"

#include "engine/core/json_reader.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

const std::string kEmptyString;
const Value::Array kEmptyArray;
const Value::Object kEmptyObject;

nlohmann::json toJson(const Value& v) {
  if (v.isBool()) return v.asBool();
  // Must come before isNumber, which is also true for integers: 3 would otherwise be written as
  // 3.0.
  if (v.isInt()) return v.asInt();
  if (v.isNumber()) return v.asDouble();
  if (v.isString()) return v.asString();
  if (v.isArray()) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& e : v.asArray()) a.push_back(toJson(e));
    return a;
  }
  if (v.isObject()) {
    nlohmann::json o = nlohmann::json::object();
    for (const auto& [k, e] : v.asObject()) o[k] = toJson(e);
    return o;
  }
  return nullptr;
}

// Moves every non-empty list or object held directly in `array` or `object` onto `out`.
void detachContainers(Value::Array* array, Value::Object* object, std::vector<Value>& out) {
  auto take = [&](Value& child) {
    if ((child.isArray() && !child.asArray().empty()) ||
        (child.isObject() && !child.asObject().empty()))
      out.push_back(std::move(child));
  };
  if (array)
    for (Value& child : *array) take(child);
  if (object)
    for (auto& [key, child] : *object) take(child);
}

}  // namespace

// A deeply nested tree (a file of 20,000 nested lists reads fine) would overflow the stack
// if each level's destructor ran the next; the levels are taken apart one at a time instead.
Value::~Value() {
  Array* array = std::get_if<Array>(&v_);
  Object* object = std::get_if<Object>(&v_);
  if (!array && !object) return;
  std::vector<Value> pending;
  detachContainers(array, object, pending);
  while (!pending.empty()) {
    // Moved to a local and popped first, because detachContainers pushes onto `pending` and may
    // reallocate it. For [[[1]]] the list holds [[1]], then [1], then nothing, and each `next`
    // dies with its own nested containers already emptied.
    Value next = std::move(pending.back());
    pending.pop_back();
    detachContainers(std::get_if<Array>(&next.v_), std::get_if<Object>(&next.v_), pending);
  }
}

bool Value::asBool() const {
  if (auto* b = std::get_if<bool>(&v_)) return *b;
  if (isNumber()) return asDouble() != 0;
  return false;
}

std::int64_t Value::asInt() const {
  if (auto* i = std::get_if<std::int64_t>(&v_)) return *i;
  if (auto* d = std::get_if<double>(&v_)) {
    // 2^63 is exact as a double; anything at or beyond it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    if (std::isnan(*d)) return 0;
    if (*d >= kLimit) return std::numeric_limits<std::int64_t>::max();
    // -2^63 itself fits, so the comparison is strict here; casting a double outside the range
    // would be undefined.
    if (*d < -kLimit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(std::trunc(*d));
  }
  if (auto* b = std::get_if<bool>(&v_)) return *b ? 1 : 0;
  return 0;
}

std::optional<std::int64_t> Value::intIn(std::int64_t lo, std::int64_t hi) const {
  if (!isNumber() && !isBool()) return std::nullopt;
  if (auto* d = std::get_if<double>(&v_)) {
    const double t = std::trunc(*d);
    // Written as a negated range test so that NaN, which fails both comparisons, is refused. With
    // [0, 255], 255.9 truncates to 255 and passes, while 300.7 gives nullopt instead of a clamped
    // value.
    if (!(t >= static_cast<double>(lo) && t <= static_cast<double>(hi))) return std::nullopt;
  }
  const std::int64_t i = asInt();
  if (i < lo || i > hi) return std::nullopt;
  return i;
}

double Value::asDouble() const {
  if (auto* d = std::get_if<double>(&v_)) return *d;
  if (auto* i = std::get_if<std::int64_t>(&v_)) return static_cast<double>(*i);
  if (auto* b = std::get_if<bool>(&v_)) return *b ? 1 : 0;
  return 0;
}

const std::string& Value::asString() const {
  auto* s = std::get_if<std::string>(&v_);
  return s ? *s : kEmptyString;
}
const Value::Array& Value::asArray() const {
  auto* a = std::get_if<Array>(&v_);
  return a ? *a : kEmptyArray;
}
const Value::Object& Value::asObject() const {
  auto* o = std::get_if<Object>(&v_);
  return o ? *o : kEmptyObject;
}
Value::Array& Value::array() {
  // A value of another type is discarded here, not converted; null simply becomes an empty list.
  if (!isArray()) v_ = Array{};
  return std::get<Array>(v_);
}
Value::Object& Value::object() {
  if (!isObject()) v_ = Object{};
  return std::get<Object>(v_);
}

const Value* Value::find(std::string_view key) const {
  auto* o = std::get_if<Object>(&v_);
  if (!o) return nullptr;
  auto it = o->find(key);
  return it == o->end() ? nullptr : &it->second;
}

std::size_t Value::size() const {
  if (auto* a = std::get_if<Array>(&v_)) return a->size();
  if (auto* o = std::get_if<Object>(&v_)) return o->size();
  return 0;
}

std::string Value::dump() const { return toJson(*this).dump(); }

std::optional<Value> Value::parse(std::string_view text, std::string* error) {
  Value out;
  std::string why;
  if (readJson(text, out, why)) return out;
  if (error) *error = why;
  return std::nullopt;
}

bool Value::operator==(const Value& o) const {
  // An integer and a double compare by value, so 1 equals 1.0, also inside lists and objects,
  // whose comparison comes back here per element. A bool is not a number here, so true differs
  // from 1.
  if (isNumber() && o.isNumber()) return asDouble() == o.asDouble();
  return v_ == o.v_;
}

}  // namespace engine
