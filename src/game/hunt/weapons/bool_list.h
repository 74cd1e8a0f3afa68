#pragma once
// Lets a list of flags (std::vector<bool>) be a reflected field, written in scenes as
// [true, false, ...]. The general list support hands out element references, which the
// packed bool vector cannot give.
#include <string>
#include <vector>

#include "engine/core/field_traits.h"

namespace engine {

template <>
struct FieldTraits<std::vector<bool>> {
  static constexpr FieldKind kKind = FieldKind::List;
  static bool fromValue(const Value& v, std::vector<bool>& out, const RefResolver&,
                        std::string& err) {
    if (!v.isArray()) return err = "expected a list", false;
    std::vector<bool> items(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
      const Value& item = v.asArray()[i];
      if (!item.isBool() && !item.isNumber())
        return err = "[" + std::to_string(i) + "] expected a bool", false;
      items[i] = item.asBool();
    }
    out = std::move(items);
    return true;
  }
  static Value toValue(const std::vector<bool>& items) {
    Value::Array a;
    a.reserve(items.size());
    for (bool b : items) a.push_back(b);
    return a;
  }
  static void copy(const std::vector<bool>& from, std::vector<bool>& to, const RefRemap&) {
    to = from;
  }
};

}  // namespace engine
