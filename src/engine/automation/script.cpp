/*
 * Turns a JSON list into step objects and drives them one after another. Step kinds must be
 * registered before load, which looks each one up in a shared table and lets its factory read the
 * arguments. run then polls the current step: Running lets the frame hooks and advance_ go ahead,
 * Done moves on, Failed or an exception ends the run with 1. The steps share one Context, whose
 * quit flag keeps later steps from starting.
 */
#include "engine/automation/script.h"

#include <map>

#include "engine/core/log.h"
#include "engine/core/type_info.h"

namespace engine::automation {
namespace {

// A function-local static is built on first use, so registrations made during static
// initialisation elsewhere find the map ready.
std::map<std::string, StepFactory>& factories() {
  static std::map<std::string, StepFactory> f;
  return f;
}

std::map<std::string, FrameHook>& hooks() {
  static std::map<std::string, FrameHook> h;
  return h;
}

}  // namespace

void registerStep(const std::string& kind, StepFactory factory) {
  factories()[kind] = std::move(factory);
}

void registerInstantStep(const std::string& kind,
                         std::function<Result(const Value& args, Context& ctx)> run,
                         ArgsCheck check) {
  struct Instant final : Step {
    std::function<Result(const Value&, Context&)> fn;
    Value args;
    Result update(Context& ctx) override { return fn(args, ctx); }
  };
  registerStep(kind, [run, check](const Value& args) {
    // Runs while load builds the step, so bad arguments stop the script before its first frame.
    if (check) check(args);
    auto s = std::make_unique<Instant>();
    s->fn = run;
    s->args = args;
    return s;
  });
}

void setFrameHook(const std::string& name, FrameHook hook) {
  if (hook) {
    hooks()[name] = std::move(hook);
  } else {
    hooks().erase(name);
  }
}

Runner::Runner(Runtime& runtime, std::function<void()> advance)
    : runtime_(runtime), advance_(std::move(advance)) {}

void Runner::load(const Value& script) {
  // Takes either a bare array or an object that holds the array under "steps".
  const Value* list = script.isArray() ? &script : script.find("steps");
  if (!list || !list->isArray()) throw ScriptError("a script is a JSON list of steps");
  steps_.clear();
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Value& s = list->asArray()[i];
    const std::string at = "step " + std::to_string(i + 1);
    if (!s.isObject() || s.size() != 1)
      throw ScriptError(at + ": a step is an object with exactly one key");
    const auto& [kind, args] = *s.asObject().begin();
    auto f = factories().find(kind);
    if (f == factories().end()) throw ScriptError(at + ": unknown step '" + kind + "'");
    try {
      steps_.push_back(f->second(args));
    } catch (const ScriptError& e) {
      throw ScriptError(at + " (" + kind + "): " + e.what());
    }
  }
}

int Runner::run() {
  Context ctx{runtime_};
  for (std::size_t i = 0; i < steps_.size() && !ctx.quit; ++i) {
    ctx.stepLogMark = log::lineCount();
    ctx.stepStartTime = runtime_.clock().time;
    ctx.stepStartRealtime = runtime_.clock().realtime;
    ctx.stepFrames = 0;
    for (;;) {
      Result r;
      try {
        r = steps_[i]->update(ctx);
      } catch (const std::exception& e) {
        // A thrown exception becomes a failed result, so it is logged and returned like any other
        // failure.
        r = Result::failed(std::string("step threw: ") + e.what());
      }
      if (r.status == Status::Done) break;
      if (r.status == Status::Failed) {
        failure_ = "step " + std::to_string(i + 1) + " failed: " + r.message;
        logError("{}", failure_);
        return 1;
      }
      // Hooks are set and cleared by steps, never by hooks, so no copy is needed here.
      for (auto& [name, hook] : hooks()) hook(ctx);
      advance_();
      // Counted after the frame has run: a step that returns Running twice sees 0, 1, then 2.
      ++ctx.stepFrames;
      if (runtime_.quitRequested()) {
        // The break leaves only the inner loop; the flag ends the outer one, and run returns 0
        // although this step never reported Done.
        ctx.quit = true;
        break;
      }
    }
  }
  return 0;
}

Component* firstOfType(Runtime& runtime, const std::string& typeName) {
  const TypeInfo* t = Registry::instance().find(typeName);
  return t ? runtime.findFirst(*t) : nullptr;
}

}  // namespace engine::automation
