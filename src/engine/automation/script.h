#pragma once
// Automation scripts: a JSON list of steps run in order against the live game, one frame
// loop underneath. Each layer registers its step kinds here, at one registration point:
//
//   automation::registerStep("click", [](const Value& args) { ...return a Step; });
//   automation::registerExpectation("text", [](const Value& args, Context& ctx) { ... });
//
// A malformed step throws ScriptError when the script is read (exit code 2); a failed
// expectation fails the run (exit code 1).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/value.h"

namespace engine::automation {

// Limits on what one step may ask for: a span of about a year of game time, and frame
// counts to match. A step asking for more is refused when the script is read.
constexpr double kMaxScriptSeconds = 3.2e7;
constexpr std::int64_t kMaxScriptFrames = 2'000'000'000;

class ScriptError : public std::runtime_error {
 public:
  explicit ScriptError(const std::string& why) : std::runtime_error(why) {}
};

enum class Status { Running, Done, Failed };

struct Result {
  Status status = Status::Done;
  std::string message;  // what was expected and what was found, for failures
  static Result done() { return {Status::Done, {}}; }
  static Result running() { return {Status::Running, {}}; }
  static Result failed(std::string why) { return {Status::Failed, std::move(why)}; }
};

// What a step sees while it runs.
struct Context {
  Runtime& runtime;
  std::size_t stepLogMark = 0;  // log line count when the current step began
  double stepStartTime = 0;     // scaled game time when the current step began
  double stepStartRealtime = 0;
  std::int64_t stepFrames = 0;  // frames run since the current step began
  bool quit = false;
};

// One step of a script. update() is called once before each frame while the step runs
// (the first call as soon as the step begins); it returns Running to let a frame pass.
class Step {
 public:
  virtual ~Step() = default;
  virtual Result update(Context& ctx) = 0;
};

// Builds a step from its arguments (the value under the step's key); throws ScriptError
// when they are malformed.
using StepFactory = std::function<std::unique_ptr<Step>(const Value& args)>;
// Checks an expectation once; returns an empty text when met, else what was expected and
// what was found.
using Expectation = std::function<std::string(const Value& args, Context& ctx)>;
// Runs every frame, before the runtime steps (bots, recorders). A hook must not set or
// clear hooks; steps do that.
using FrameHook = std::function<void(Context& ctx)>;

void registerStep(const std::string& kind, StepFactory factory);
void registerExpectation(const std::string& kind, Expectation check);
// A step that does its work at once and never spans frames. `check`, when given, looks at
// the arguments as the script is read and throws ScriptError when they are malformed.
using ArgsCheck = std::function<void(const Value& args)>;
void registerInstantStep(const std::string& kind,
                         std::function<Result(const Value& args, Context& ctx)> run,
                         ArgsCheck check = {});

// Argument checks for step factories; each throws ScriptError naming `what`.
// A finite number in [0, max].
double requireNumber(const Value& v, const char* what, double max = kMaxScriptSeconds);
// A whole number in [lo, hi].
std::int64_t requireInteger(const Value& v, const char* what, std::int64_t lo, std::int64_t hi);
// Non-empty text.
const std::string& requireString(const Value& v, const char* what);
// Hooks are named so a step can replace or remove its own ("bot").
void setFrameHook(const std::string& name, FrameHook hook);  // empty hook removes it

// Runs scripts. `advance` runs one frame of the game (headless: runtime.step(dt); the
// window also draws).
class Runner {
 public:
  Runner(Runtime& runtime, std::function<void()> advance);
  // Reads every step up front; throws ScriptError("step N: why") when malformed.
  void load(const Value& script);
  // Runs to the end. Returns 0 on success, 1 on a failed step (printed to the log).
  int run();
  const std::string& failure() const { return failure_; }

 private:
  Runtime& runtime_;
  std::function<void()> advance_;
  std::vector<std::unique_ptr<Step>> steps_;
  std::string failure_;
};

// Installs the built-in steps (scene, run, frames, until, expect, call, set, quit).
void registerBuiltinSteps();

// The first active component of a reflected type, or nullptr.
Component* firstOfType(Runtime& runtime, const std::string& typeName);

}  // namespace engine::automation
