/*
 * Adds the player-like steps and checks to the automation registry: "click" and "input" act on the
 * running game, "text" and "pressable" look at its UI. An "input" step is parsed once into a
 * HoldInput object, which writes its values to the Input service when it is updated; a click works
 * straight from its script arguments. The two expectations share one convention: an empty string
 * means the check holds, and any other string is the failure message. Malformed "input" arguments
 * throw a ScriptError while the step is built, whereas a refused click comes back as a failed
 * Result carrying the reason.
 */
#include "engine/ui_steps/ui_steps.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/automation/script.h"
#include "engine/core/entity.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_service.h"

namespace engine {
namespace {

using automation::Context;
using automation::Result;
using automation::ScriptError;

// An empty list is accepted and gives an empty vector, which the caller reads as "hold nothing";
// an empty name inside the list is an error. `what` only names the list in the message.
std::vector<std::string> names(const Value& list, const char* what) {
  if (!list.isArray()) throw ScriptError(std::string(what) + " must be a list of names");
  std::vector<std::string> out;
  for (const Value& v : list.asArray()) {
    if (!v.isString() || v.asString().empty())
      throw ScriptError(std::string(what) + " must be a list of names");
    out.push_back(v.asString());
  }
  return out;
}

// The two flags tell an empty list from an absent one: "buttons": [] sets setButtons and so
// releases every held button, while leaving "buttons" out keeps the held ones as they are. The
// same goes for keys.
struct HoldInput final : automation::Step {
  std::vector<std::pair<std::string, float>> axes;
  bool setButtons = false, setKeys = false;
  std::vector<std::string> buttons;
  std::vector<Key> keys;

  // Finishes in a single call. Nothing is undone afterwards, so the state left in Input is what
  // keeps the buttons and keys held for the steps that follow.
  Result update(Context& ctx) override {
    Input& in = ctx.runtime.service<Input>();
    for (const auto& [name, value] : axes) in.setAxis(name, value);
    if (setButtons) {
      // Only buttons missing from the new list are released, so one that stays held never goes up
      // in between. With Jump and Fire held and a list of just Jump, Fire is released and Jump is
      // set down again.
      for (const std::string& held : in.heldButtons())
        if (std::find(buttons.begin(), buttons.end(), held) == buttons.end()) in.setButton(held, false);
      for (const std::string& b : buttons) in.setButton(b, true);
    }
    if (setKeys) {
      // Writes every key from 1 up to, but not including, Key::Count; the enum value 0 is skipped.
      // A list of only Escape therefore sets Escape down and all the others up.
      for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
        const Key key = static_cast<Key>(k);
        in.setKey(key, std::find(keys.begin(), keys.end(), key) != keys.end());
      }
    }
    return Result::done();
  }
};

// Each kind is optional, and an empty object gives a step that changes nothing. The order of the
// kinds in the script does not matter, because update() applies axes, then buttons, then keys.
std::unique_ptr<automation::Step> makeInput(const Value& args) {
  if (!args.isObject()) throw ScriptError("input needs an object of axes, buttons and keys");
  auto step = std::make_unique<HoldInput>();
  for (const auto& [kind, value] : args.asObject()) {
    if (kind == "axes") {
      if (!value.isObject()) throw ScriptError("axes must map axis names to numbers");
      for (const auto& [axis, v] : value.asObject()) {
        if (!v.isNumber()) throw ScriptError("axis '" + axis + "' must be a number");
        step->axes.emplace_back(axis, static_cast<float>(v.asDouble()));
      }
    } else if (kind == "buttons") {
      step->setButtons = true;
      step->buttons = names(value, "buttons");
    } else if (kind == "keys") {
      step->setKeys = true;
      for (const std::string& k : names(value, "keys")) {
        // Names are resolved while the step is being built, so a misspelt key is reported before
        // the step has touched any input.
        const auto key = keyFromName(k);
        if (!key) throw ScriptError("unknown key '" + k + "'");
        step->keys.push_back(*key);
      }
    } else {
      throw ScriptError("input takes axes, buttons and keys, not '" + kind + "'");
    }
  }
  return step;
}

// With both "equals" and "contains" given, both must hold, and "equals" is reported first. The
// comparison is exact and case-sensitive: a text of "0:12" satisfies contains "12" but not equals
// "12".
std::string expectText(const Value& args, Context& ctx) {
  const Value* path = args.find("path");
  const Value* equals = args.find("equals");
  const Value* contains = args.find("contains");
  if (!path || !path->isString() || !((equals && equals->isString()) || (contains && contains->isString())))
    return "text expectation needs a \"path\" and \"equals\" or \"contains\" text";
  const std::string& at = path->asString();
  const Entity* e = ctx.runtime.findByPath(at);
  const Text* text = e ? e->getComponent<Text>() : nullptr;
  if (!text) return "expected a text at \"" + at + "\"; " + (e ? "it has no Text" : "nothing is there");
  const std::string& actual = text->text();
  if (equals && actual != equals->asString())
    return "text at \"" + at + "\": expected \"" + equals->asString() + "\", found \"" + actual + "\"";
  if (contains && actual.find(contains->asString()) == std::string::npos)
    return "text at \"" + at + "\": expected it to contain \"" + contains->asString() + "\", found \"" + actual + "\"";
  return {};
}

// {"pressable": {"text": "Desert", "is": false}}: whether a player could press a button
// of that caption now.
std::string expectPressable(const Value& args, Context& ctx) {
  const Value* text = args.find("text");
  const Value* is = args.find("is");
  if (!text || !text->isString() || !is || !is->isBool())
    return "pressable expectation needs a \"text\" and \"is\": true or false";
  // One matching button is enough and several also count as pressable, although a click by that
  // caption would be refused as ambiguous.
  const bool pressable = !ui::pressableCaptioned(ctx.runtime, text->asString()).empty();
  if (pressable == is->asBool()) return {};
  return "expected a button reading \"" + text->asString() + "\" to be " +
         (is->asBool() ? "pressable" : "not pressable") + ", it is " +
         (pressable ? "pressable" : "not pressable");
}

}  // namespace

void registerUiSteps() {
  automation::registerInstantStep("click", [](const Value& args, Context& ctx) {
    // An object with "text" selects the caption form. An object without it falls through to the
    // path form and fails there, since it is not a string.
    if (const Value* caption = args.isObject() ? args.find("text") : nullptr) {
      if (!caption->isString() || caption->asString().empty())
        return Result::failed("click by text needs the caption as text");
      std::string why;
      if (!ui::clickCaption(ctx.runtime, caption->asString(), &why))
        return Result::failed("click \"" + caption->asString() + "\" refused: " + why);
      return Result::done();
    }
    if (!args.isString() || args.asString().empty())
      return Result::failed("click needs the element's path as text, or {\"text\": caption}");
    std::string why;
    // The path form presses the element whatever lies on top of it; the caption form above accepts
    // only buttons that a player could reach. Use the caption form when a script must notice a
    // covering pop-up.
    if (!ui::clickPath(ctx.runtime, args.asString(), &why))
      return Result::failed("click '" + args.asString() + "' refused: " + why);
    return Result::done();
  }, [](const Value& args) {
    // Checks the arguments alone, with no game state: for the caption form the value under "text"
    // must be the string, otherwise the whole argument must be.
    const Value* caption = args.isObject() ? args.find("text") : nullptr;
    automation::requireString(caption ? *caption : args, caption ? "click's text" : "click");
  });
  automation::registerStep("input", makeInput);
  automation::registerExpectation("text", expectText);
  automation::registerExpectation("pressable", expectPressable);
}

}  // namespace engine
