#pragma once
// Reads JSON text into a Value (Value::parse is the usual way in).
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/value.h"

namespace engine {

// How deep arrays and objects may nest in a document.
constexpr std::size_t kMaxJsonDepth = 512;  // the reader's error text names it

// True with `out` filled; false with `error` saying what and at which line and column.
bool readJson(std::string_view text, Value& out, std::string& error);

}  // namespace engine
