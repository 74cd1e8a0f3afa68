#pragma once
// A small dynamic value (the shape of JSON) used by reflection, scene data, messages,
// delayed-call arguments and automation scripts. It keeps JSON parsing in one place.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Value {
 public:
  using Array = std::vector<Value>;
  using Object = std::map<std::string, Value, std::less<>>;

  Value() = default;
  Value(const Value&) = default;
  Value(Value&&) = default;
  Value& operator=(const Value&) = default;
  Value& operator=(Value&&) = default;
  ~Value();
  Value(std::nullptr_t) {}
  Value(bool b) : v_(b) {}
  Value(int i) : v_(static_cast<std::int64_t>(i)) {}
  Value(std::int64_t i) : v_(i) {}
  Value(float d) : v_(static_cast<double>(d)) {}
  Value(double d) : v_(d) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::string(s)) {}
  Value(Array a) : v_(std::move(a)) {}
  Value(Object o) : v_(std::move(o)) {}

  bool isNull() const { return v_.index() == 0; }
  bool isBool() const { return std::holds_alternative<bool>(v_); }
  bool isInt() const { return std::holds_alternative<std::int64_t>(v_); }
  bool isNumber() const { return isInt() || std::holds_alternative<double>(v_); }
  bool isString() const { return std::holds_alternative<std::string>(v_); }
  bool isArray() const { return std::holds_alternative<Array>(v_); }
  bool isObject() const { return std::holds_alternative<Object>(v_); }

  bool asBool() const;  // bools, and numbers != 0
  // Doubles are truncated and saturate at the 64-bit range (NaN reads as 0).
  std::int64_t asInt() const;
  // A number (or bool) whose truncated value lies in [lo, hi]; nullopt otherwise, so a
  // value from a file never wraps or overflows on its way into a narrower integer.
  std::optional<std::int64_t> intIn(std::int64_t lo, std::int64_t hi) const;
  double asDouble() const;
  const std::string& asString() const;  // empty text for non-strings
  const Array& asArray() const;         // empty for non-arrays
  const Object& asObject() const;       // empty for non-objects
  Array& array();                       // turns the value into an array if needed
  Object& object();                     // turns the value into an object if needed

  // Member of an object, or nullptr.
  const Value* find(std::string_view key) const;
  bool has(std::string_view key) const { return find(key) != nullptr; }
  Value& operator[](std::string_view key) { return object()[std::string(key)]; }
  std::size_t size() const;

  // JSON text, compact.
  std::string dump() const;
  // Parses JSON text; on failure returns nullopt and fills `error`.
  static std::optional<Value> parse(std::string_view text, std::string* error = nullptr);

  bool operator==(const Value& o) const;

 private:
  std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Object> v_;
};

}  // namespace engine
