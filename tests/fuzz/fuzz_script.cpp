// Automation scripts: read, checked and run against the real game for at most a few
// seconds of frames. A malformed script is refused when it is read; a running one may fail
// its steps but never crash.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/registration.h"
#include "engine/automation/script.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/value.h"

namespace {

constexpr int kMaxFrames = 240;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    engine::log::setEcho(std::getenv("WS_FUZZ_LOG") != nullptr);  // quiet unless asked
    app::registerEverything();
    return true;
  }();
  (void)registered;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // Scripts of the end-to-end suite open with a "// args: ..." line for their runner.
  while (text.rfind("//", 0) == 0) {
    const auto end = text.find('\n');
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  const auto script = engine::Value::parse(text);
  if (!script) return 0;
  engine::Runtime rt;
  rt.scenes().loadSceneNow(rt.scenes().sceneNameAt(0));  // as every run starts
  int frames = 0;
  engine::automation::Runner runner(rt, [&] {
    rt.step(1.0 / 60);
    if (++frames >= kMaxFrames) rt.quit();
  });
  try {
    runner.load(*script);
  } catch (const engine::automation::ScriptError&) {
    return 0;
  }
  runner.run();
  engine::automation::setFrameHook("bot", nullptr);
  return 0;
}
