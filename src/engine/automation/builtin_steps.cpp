/*
 * Registers the basic script steps and the checks behind "expect". Each step comes with code that
 * validates its arguments and throws ScriptError on bad ones, kept apart from the code that acts
 * on the running game. Steps that take time are small objects whose update() answers running, done
 * or failed; instant ones are plain functions. Expectations live in one shared table keyed by
 * kind, and each returns an empty string for success or the reason for failure. "set" and the
 * "field" expectation find their target through the same lookup.
 */
#include <cmath>
#include <map>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/automation/script.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/type_info.h"

// The steps every layer can rely on: scenes, time, log lines, reflected fields and calls.

namespace engine::automation {
namespace {

// Built on first use, so a registration cannot reach the table before it is constructed, whichever
// source file it comes from.
std::map<std::string, Expectation>& expectations() {
  static std::map<std::string, Expectation> e;
  return e;
}

// Runs frames for a span of (virtual) real time or a frame count. Real time, so a script
// can also wait while the game is paused at time scale 0.
struct Wait final : Step {
  // One of the two is set by the step's factory; a negative frames means that seconds decides.
  double seconds = -1;
  std::int64_t frames = -1;
  Result update(Context& ctx) override {
    // A count of 0 is done at the first update.
    if (frames >= 0) return ctx.stepFrames >= frames ? Result::done() : Result::running();
    const double elapsed = ctx.runtime.clock().realtime - ctx.stepStartRealtime;
    // The margin keeps a sum of steps that lands a hair below the target from costing one more
    // frame.
    return elapsed + 1e-9 >= seconds ? Result::done() : Result::running();
  }
};

// Until a line containing any of the texts (one, or a list of alternatives).
struct UntilLog final : Step {
  std::vector<std::string> texts;
  double timeout = 60;
  Result update(Context& ctx) override {
    // Only lines logged since the step began count. The texts are tried before the timeout, so a
    // match found in the same update as the deadline still succeeds.
    for (const std::string& text : texts)
      if (log::containsSince(ctx.stepLogMark, text)) return Result::done();
    // Game seconds; at time scale 0 fall back to real time so a paused game cannot hang.
    const double waited = std::max(ctx.runtime.clock().time - ctx.stepStartTime,
                                   ctx.runtime.clock().realtime - ctx.stepStartRealtime);
    if (waited > timeout)
      return Result::failed("expected a log line containing \"" + fmt::format("{}", fmt::join(texts, "\" or \"")) +
                            "\" within " + std::to_string(timeout) + " s; none appeared");
    return Result::running();
  }
};

// Either error is filled or field is valid. For a static field component stays null, and the
// accessors are called with that null.
struct FieldRef {
  Component* component = nullptr;
  const FieldInfo* field = nullptr;
  std::string error;
};

// Resolves the "component" and "field" names to a type, a field and, unless the field is static,
// the first component found of that type. Callers must test error before using the rest.
FieldRef lookupField(Context& ctx, const Value& args) {
  FieldRef r;
  // The "" branch makes the whole expression a temporary string, whose life is extended by the
  // reference it is bound to.
  const std::string& type = args.find("component") ? args.find("component")->asString() : "";
  const std::string& name = args.find("field") ? args.find("field")->asString() : "";
  const TypeInfo* t = Registry::instance().find(type);
  // The comma operator stores the message first and then returns r, error included.
  if (!t) return r.error = "unknown component type '" + type + "'", r;
  r.field = t->findField(name);
  if (!r.field) return r.error = type + " has no field '" + name + "'", r;
  if (!r.field->isStatic) {
    r.component = ctx.runtime.findFirst(*t);
    if (!r.component) r.error = "no active " + type;
  }
  return r;
}

// Returns an empty string when the field matches. "near" is looked at first, so "equals" is
// ignored when both are given.
std::string checkField(const Value& args, Context& ctx) {
  FieldRef f = lookupField(ctx, args);
  if (!f.error.empty()) return f.error;
  const std::string what = args.find("component")->asString() + "." + f.field->name;
  if (const Value* near = args.find("near")) {
    const double tol = args.find("tolerance") ? args.find("tolerance")->asDouble() : 1e-6;
    const double actual = f.field->get(f.component).asDouble();
    // The bounds are inclusive up to rounding: near 1.5 with tolerance 0.1 accepts 1.58 and
    // refuses 1.65.
    if (std::abs(actual - near->asDouble()) > tol)
      return what + ": expected " + near->dump() + " ± " + std::to_string(tol) + ", found " +
             std::to_string(actual);
    return {};
  }
  const Value* equals = args.find("equals");
  if (!equals) return what + ": give \"equals\" or \"near\"";
  // A field with a text form is compared through it when the script gives a string; any other
  // pairing compares the values themselves.
  if (f.field->text && equals->isString()) {
    const std::string actual = f.field->text(f.component);
    if (actual != equals->asString())
      return what + ": expected \"" + equals->asString() + "\", found \"" + actual + "\"";
    return {};
  }
  const Value actual = f.field->get(f.component);
  if (!(actual == *equals)) return what + ": expected " + equals->dump() + ", found " + actual.dump();
  return {};
}

}  // namespace

// The range test is written as a negated "inside" so that NaN, which fails every comparison, is
// refused too.
double requireNumber(const Value& v, const char* what, double max) {
  if (!v.isNumber() || !(v.asDouble() >= 0 && v.asDouble() <= max))
    throw ScriptError(std::string(what) + " must be a number from 0 to " + fmt::format("{:g}", max));
  return v.asDouble();
}

// The integer must equal the original number, so 2.5 is refused rather than cut to 2.
std::int64_t requireInteger(const Value& v, const char* what, std::int64_t lo, std::int64_t hi) {
  const auto i = v.isNumber() ? v.intIn(lo, hi) : std::nullopt;
  if (!i || static_cast<double>(*i) != v.asDouble())
    throw ScriptError(fmt::format("{} must be a whole number from {} to {}", what, lo, hi));
  return *i;
}

const std::string& requireString(const Value& v, const char* what) {
  if (!v.isString() || v.asString().empty()) throw ScriptError(std::string(what) + " must be text");
  return v.asString();
}

// Registering a kind a second time replaces the earlier check.
void registerExpectation(const std::string& kind, Expectation check) {
  expectations()[kind] = std::move(check);
}

// Fills the step and expectation tables. Factories given to registerStep validate while building
// the step; an instant step that needs validation passes it as a separate last function, which
// lets its action read the arguments without checking them again.
void registerBuiltinSteps() {
  registerInstantStep(
      "scene",
      [](const Value& args, Context& ctx) {
        const std::string& name = args.asString();
        if (!ctx.runtime.scenes().loadSceneNow(name))
          return Result::failed("scene '" + name + "' could not be loaded");
        return Result::done();
      },
      [](const Value& args) { requireString(args, "scene"); });
  registerStep("run", [](const Value& args) {
    auto w = std::make_unique<Wait>();
    w->seconds = requireNumber(args, "run");
    return w;
  });
  registerStep("frames", [](const Value& args) {
    auto w = std::make_unique<Wait>();
    w->frames = requireInteger(args, "frames", 0, kMaxScriptFrames);
    return w;
  });
  registerStep("until", [](const Value& args) {
    auto u = std::make_unique<UntilLog>();
    const Value* log = args.find("log");
    if (!log) throw ScriptError("until needs {\"log\": text}");
    // An empty list takes the other branch, where requireString refuses it for not being text, so
    // the step always has something to look for.
    if (log->isArray() && log->size() > 0) {
      for (const Value& text : log->asArray()) u->texts.push_back(requireString(text, "log"));
    } else {
      u->texts.push_back(requireString(*log, "log"));
    }
    if (const Value* t = args.find("timeout")) u->timeout = requireNumber(*t, "timeout");
    return u;
  });
  registerInstantStep("quit", [](const Value&, Context& ctx) {
    ctx.quit = true;
    return Result::done();
  });
  registerInstantStep("call", [](const Value& args, Context& ctx) {
    const std::string type = args.find("component") ? args.find("component")->asString() : "";
    const std::string method = args.find("method") ? args.find("method")->asString() : "";
    Component* c = firstOfType(ctx.runtime, type);
    if (!c) return Result::failed("no active " + type + " to call " + method + " on");
    // Without "arg" the method receives a default-constructed Value.
    const Value arg = args.find("arg") ? *args.find("arg") : Value();
    if (!ctx.runtime.callMethod(*c, method, arg))
      return Result::failed("call " + type + "." + method + " failed (see log)");
    return Result::done();
  }, [](const Value& args) {
    // A missing key is replaced by a default Value, so it fails with the same message as one of
    // the wrong type.
    requireString(args.find("component") ? *args.find("component") : Value(), "call's component");
    requireString(args.find("method") ? *args.find("method") : Value(), "call's method");
  });
  registerInstantStep("set", [](const Value& args, Context& ctx) {
    FieldRef f = lookupField(ctx, args);
    if (!f.error.empty()) return Result::failed(f.error);
    std::string err;
    const Value* v = args.find("value");
    // The && matters: set runs only when there is a value, and err is used only when set has run
    // and failed.
    if (!v || !f.field->set(f.component, *v, RefResolver::live(), err))
      return Result::failed("set " + f.field->name + ": " + (v ? err : "no value"));
    return Result::done();
  }, [](const Value& args) {
    requireString(args.find("component") ? *args.find("component") : Value(), "set's component");
    requireString(args.find("field") ? *args.find("field") : Value(), "set's field");
    if (!args.has("value")) throw ScriptError("set needs a \"value\"");
  });
  registerStep("expect", [](const Value& args) {
    if (!args.isObject() || args.size() == 0) throw ScriptError("expect needs an object");
    // Kinds are checked while the step is built, so the lookup by [] in update finds an existing
    // entry instead of inserting an empty function. Other layers must therefore register their
    // expectations before a script using them is turned into steps.
    for (const auto& [kind, _] : args.asObject())
      if (!expectations().count(kind)) throw ScriptError("unknown expectation '" + kind + "'");
    struct Expect final : Step {
      Value args;
      Result update(Context& ctx) override {
        // Checks once, without waiting, and stops at the first failure, so only that one is
        // reported.
        for (const auto& [kind, sub] : args.asObject()) {
          const std::string why = expectations()[kind](sub, ctx);
          if (!why.empty()) return Result::failed(why);
        }
        return Result::done();
      }
    };
    auto e = std::make_unique<Expect>();
    // The step keeps its own copy, since it runs after the factory that was handed args has
    // returned.
    e->args = args;
    return e;
  });

  registerExpectation("log", [](const Value& args, Context&) -> std::string {
    const std::string& text = args.asString();
    // Mark 0 searches from the start of the log, so a line written before this step counts, unlike
    // in "until".
    if (log::containsSince(0, text)) return {};
    return "expected a log line containing \"" + text + "\"; none so far";
  });
  registerExpectation("scene", [](const Value& args, Context& ctx) -> std::string {
    const std::string& active = ctx.runtime.scenes().activeSceneName();
    if (active == args.asString()) return {};
    return "expected scene \"" + args.asString() + "\", found \"" + active + "\"";
  });
  // Needs the entity to exist and be active along with its parents; a missing one gets its own
  // message.
  registerExpectation("active", [](const Value& args, Context& ctx) -> std::string {
    Entity* e = ctx.runtime.findByPath(args.asString());
    if (!e) return "expected \"" + args.asString() + "\" to be active; it does not exist";
    if (!e->activeInHierarchy()) return "expected \"" + args.asString() + "\" to be active; it is inactive";
    return {};
  });
  // A path that leads to no entity passes: absent counts as inactive here.
  registerExpectation("inactive", [](const Value& args, Context& ctx) -> std::string {
    Entity* e = ctx.runtime.findByPath(args.asString());
    if (e && e->activeInHierarchy()) return "expected \"" + args.asString() + "\" to be inactive; it is active";
    return {};
  });
  registerExpectation("field", checkField);
}

}  // namespace engine::automation
