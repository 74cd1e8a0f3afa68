/*
 * Lets automation scripts set and check the game's state. The "state" step and expectation turn
 * script values into text and go through DataCentre's by-name access, while the "prefs" pair reads
 * and writes the runtime preference store directly. Each step is registered with a separate check
 * of its arguments, and each expectation returns an empty string when all matches, or a message
 * about the first mismatch. registerStateSteps() has to run before a script can use them.
 */
#include "game/state/state_steps.h"

#include "engine/automation/script.h"
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/prefs/runtime_prefs.h"
#include "game/state/data_centre.h"

namespace game {
namespace {

using engine::Value;
using engine::automation::Result;

// Script values as the record's text form: numbers, bools, text, and lists of them.
std::string asFieldText(const Value& v) {
  // A list becomes comma-separated text, the form array fields take; nested lists flatten, [1, [2,
  // 3]] giving "1,2,3".
  if (v.isArray()) {
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i) out += ",";
      out += asFieldText(v.asArray()[i]);
    }
    return out;
  }
  if (v.isBool()) return v.asBool() ? "true" : "false";
  // Integers are handled before other numbers because to_string on a double gives "5.000000",
  // which an int field refuses.
  if (v.isInt()) return std::to_string(v.asInt());
  if (v.isNumber()) return std::to_string(v.asDouble());
  return v.asString();
}

// Lists have to match as exact text, since number parsing stops at the first comma.
bool sameText(const std::string& expected, const std::string& actual) {
  if (expected == actual) return true;
  // Numbers compare by value so "1" matches "1.000000".
  char* e1 = nullptr;
  char* e2 = nullptr;
  const double a = std::strtod(expected.c_str(), &e1);
  const double b = std::strtod(actual.c_str(), &e2);
  // Both texts must be consumed to the end to count as numbers. Empty text needs its own test, as
  // strtod would leave its end pointer on the terminator there too.
  return !expected.empty() && !actual.empty() && *e1 == 0 && *e2 == 0 && std::abs(a - b) < 1e-4;
}

}  // namespace

void registerStateSteps() {
  engine::automation::registerInstantStep(
      "state",
      [](const Value& args, auto&) {
        for (const auto& [field, value] : args.asObject())
          if (!DataCentre::setFieldFromText(field, asFieldText(value)))
            return Result::failed("state: cannot set " + field + " to " + value.dump());
        // One save after all fields are set. A refused field returns earlier, so the fields before
        // it are changed in memory but not saved by this step.
        DataCentre::Save();
        return Result::done();
      },
      [](const Value& args) {
        if (!args.isObject()) throw engine::automation::ScriptError("state needs an object of fields");
      });
  engine::automation::registerInstantStep(
      "prefs",
      [](const Value& args, auto&) {
        for (const auto& [key, value] : args.asObject()) {
          if (value.isString()) {
            engine::runtimePrefs().setString(key, value.asString());
          } else {
            // The dereference relies on the argument check below, which holds numbers to the int
            // range.
            engine::runtimePrefs().setInt(key, static_cast<int>(*value.intIn(INT_MIN, INT_MAX)));
          }
        }
        return Result::done();
      },
      [](const Value& args) {
        if (!args.isObject()) throw engine::automation::ScriptError("prefs needs an object of keys");
        for (const auto& [key, value] : args.asObject()) {
          if (value.isString() || value.isBool()) continue;
          const std::string what = "prefs: " + key;
          engine::automation::requireInteger(value, what.c_str(), INT_MIN, INT_MAX);
        }
      });
  engine::automation::registerExpectation("prefs", [](const Value& args, auto&) -> std::string {
    if (!args.isObject()) return "prefs expectation needs an object of keys";
    for (const auto& [key, value] : args.asObject()) {
      const engine::RuntimePrefs& prefs = engine::runtimePrefs();
      if (value.isString()) {
        const std::string actual = prefs.getString(key);
        if (actual != value.asString())
          return "expected pref " + key + " = \"" + value.asString() + "\", found \"" + actual + "\"";
      } else {
        // An absent key reads as 0, so expecting 0 also passes for a key that was never written.
        const int actual = prefs.getInt(key);
        if (static_cast<std::int64_t>(actual) != value.asInt())
          return "expected pref " + key + " = " + std::to_string(value.asInt()) + ", found " +
                 std::to_string(actual);
      }
    }
    return {};
  });
  engine::automation::registerExpectation("state", [](const Value& args, auto&) -> std::string {
    for (const auto& [field, value] : args.asObject()) {
      auto actual = DataCentre::fieldAsText(field);
      if (!actual) return "state has no field " + field;
      if (!sameText(asFieldText(value), *actual))
        return "expected state " + field + " = " + asFieldText(value) + ", found " + *actual;
    }
    return {};
  });
}

}  // namespace game
