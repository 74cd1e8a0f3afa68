/*
 * Names screenshot files and offers the script step that takes them, without drawing anything
 * itself. The window hands in a capture function through setScreenshotTaker, and the step calls
 * whatever is installed when it runs, so registration and installation can come in either order.
 */
#include "app/window/screenshot.h"

#include <fmt/format.h>

#include <system_error>

#include "engine/automation/script.h"
#include "engine/core/log.h"
#include "engine/core/value.h"

namespace app {
namespace {

ScreenshotTaker& taker() {
  static ScreenshotTaker t;
  return t;
}

}  // namespace

std::filesystem::path nextScreenshotPath(const std::filesystem::path& dataDir, std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::filesystem::path folder = dataDir / "screenshots";
  std::filesystem::path file = folder / fmt::format("wildscope-{}.png", stamp);
  std::error_code ec;
  // The error_code overload returns false when the check fails, so an unreadable folder ends the
  // search instead of throwing. A taken name tries -2 next, then -3.
  for (int n = 2; std::filesystem::exists(file, ec); ++n)
    file = folder / fmt::format("wildscope-{}-{}.png", stamp, n);
  return file;
}

void setScreenshotTaker(ScreenshotTaker t) {
  taker() = std::move(t);
}

void registerScreenshotStep() {
  using namespace engine::automation;
  registerInstantStep("screenshot", [](const engine::Value& args, Context&) {
    if (!args.isString() || args.asString().empty())
      return Result::failed("screenshot needs a file name, as in {\"screenshot\": \"shot.png\"}");
    // Skipping counts as done, so a script still runs through without a window.
    if (!taker()) {
      engine::logWarning("screenshot {} skipped: running headless", args.asString());
      return Result::done();
    }
    if (!taker()(args.asString()))
      return Result::failed("could not save the screenshot " + args.asString());
    return Result::done();
  }, [](const engine::Value& args) { requireString(args, "screenshot"); });
}

bool scriptTakesScreenshots(const engine::Value& script) {
  const engine::Value* list = script.isArray() ? &script : script.find("steps");
  if (!list) return false;
  for (const engine::Value& step : list->asArray())
    if (step.has("screenshot")) return true;
  return false;
}

}  // namespace app
