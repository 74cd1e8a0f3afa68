#pragma once
// The typed values the preference stores hold, and their names in the save file.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine::prefs {

// Order matches the alternatives of StoredValue.
enum class ValueKind { Int, Float, Bool, Text };

using StoredValue = std::variant<int, float, bool, std::string>;

inline ValueKind kindOf(const StoredValue& v) {
  return static_cast<ValueKind>(v.index());
}

// "int", "float", "bool", "text": the `kind` column of the save file.
std::string_view kindName(ValueKind kind);
std::optional<ValueKind> kindFromName(std::string_view name);

// The C++ type each kind is read and written as.
template <typename T>
constexpr ValueKind kKindOf = ValueKind::Text;
template <>
inline constexpr ValueKind kKindOf<int> = ValueKind::Int;
template <>
inline constexpr ValueKind kKindOf<float> = ValueKind::Float;
template <>
inline constexpr ValueKind kKindOf<bool> = ValueKind::Bool;

}  // namespace engine::prefs
