/*
 * Maps each value kind to its name in the save file and back; the reverse lookup compares against
 * kindName, so the two directions cannot disagree.
 */
#include "engine/prefs/stored_value.h"

namespace engine::prefs {

std::string_view kindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Int:
      return "int";
    case ValueKind::Float:
      return "float";
    case ValueKind::Bool:
      return "bool";
    case ValueKind::Text:
      return "text";
  }
  return "text";
}

std::optional<ValueKind> kindFromName(std::string_view name) {
  for (ValueKind k : {ValueKind::Int, ValueKind::Float, ValueKind::Bool, ValueKind::Text}) {
    if (kindName(k) == name) return k;
  }
  return std::nullopt;
}

}  // namespace engine::prefs
