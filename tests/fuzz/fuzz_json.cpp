// The JSON reader against the JSON library on every input: the same verdict, the same
// values and types, and a round trip through the value's own dump. Where the two are meant
// to differ the harness says so: the reader refuses nesting beyond its limit, and reads
// integers past the signed 64-bit range as doubles where the library keeps them unsigned,
// and the library takes a NUL byte for the end of the text.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/json_reader.h"
#include "engine/core/log.h"
#include "fuzz_check.h"

namespace {

using engine::Value;

bool same(const Value& ours, const nlohmann::json& theirs) {
  switch (theirs.type()) {
    case nlohmann::json::value_t::null: return ours.isNull();
    case nlohmann::json::value_t::boolean: return ours.isBool() && ours.asBool() == theirs.get<bool>();
    case nlohmann::json::value_t::number_integer:
      return ours.isInt() && ours.asInt() == theirs.get<std::int64_t>();
    case nlohmann::json::value_t::number_unsigned: {
      const auto u = theirs.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(INT64_MAX)) return ours.isInt() && ours.asInt() == static_cast<std::int64_t>(u);
      return !ours.isInt() && ours.isNumber() && ours.asDouble() == static_cast<double>(u);
    }
    case nlohmann::json::value_t::number_float: {
      const double d = theirs.get<double>();
      return !ours.isInt() && ours.isNumber() && (ours.asDouble() == d || (std::isnan(d) && std::isnan(ours.asDouble())));
    }
    case nlohmann::json::value_t::string: return ours.isString() && ours.asString() == theirs.get_ref<const std::string&>();
    case nlohmann::json::value_t::array: {
      if (!ours.isArray() || ours.size() != theirs.size()) return false;
      for (std::size_t i = 0; i < theirs.size(); ++i)
        if (!same(ours.asArray()[i], theirs[i])) return false;
      return true;
    }
    case nlohmann::json::value_t::object: {
      if (!ours.isObject() || ours.size() != theirs.size()) return false;
      for (const auto& [key, value] : theirs.items()) {
        const Value* mine = ours.find(key);
        if (!mine || !same(*mine, value)) return false;
      }
      return true;
    }
    default: return false;
  }
}

// Nesting depth of a text the library accepted, counted outside strings.
std::size_t depthOf(std::string_view text) {
  std::size_t depth = 0, deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::log::setEcho(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Value ours;
  std::string error;
  const bool read = engine::readJson(text, ours, error);
  // A NUL byte is never valid JSON (not white space, and a control character in a string),
  // but the library stops reading at one; the reader must refuse it wherever it stands.
  if (text.find('\0') != std::string_view::npos) {
    FUZZ_CHECK(!read, "the reader accepted a NUL byte");
    return 0;
  }

  nlohmann::json theirs;
  bool judged = true;
  try {
    theirs = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception&) {
    judged = false;
  }
  if (judged && !read && depthOf(text) > engine::kMaxJsonDepth) return 0;  // our limit, on purpose
  FUZZ_CHECK(read == judged, read ? "the reader accepted what the library refused"
                                  : "the reader refused what the library accepted");
  if (!read) {
    FUZZ_CHECK(error.rfind("syntax error at line ", 0) == 0, "an error without its place");
    return 0;
  }
  FUZZ_CHECK(same(ours, theirs), "the reader and the library read different values");

  Value again;
  FUZZ_CHECK(engine::readJson(ours.dump(), again, error), "the value's dump does not read back");
  FUZZ_CHECK(again == ours, "the dump reads back as another value");
  const Value copy = ours;
  FUZZ_CHECK(copy == ours, "a copy differs from its original");
  return 0;
}
