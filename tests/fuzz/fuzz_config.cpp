// The scene list (scenes/index.json) and the player's settings.json, as anyone may edit
// them: every entry is taken or refused with a message, never obeyed past its bounds.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/settings.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "fuzz_check.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::log::setEcho(false);
  static const fs::path dir = fs::temp_directory_path() / ("ws-fuzz-config-" + std::to_string(::getpid()));
  fs::create_directories(dir / "scenes");
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::ofstream(dir / "scenes" / "index.json", std::ios::binary | std::ios::trunc) << text;
  {
    engine::RuntimeOptions o;
    o.assetDir = dir;
    engine::Runtime rt(o);
    const int count = rt.scenes().sceneCount();
    FUZZ_CHECK(count >= 0 && count <= 4096 + static_cast<int>(size), "the scene list grew past its bound");
    for (int i = -1; i <= count; ++i) (void)rt.scenes().sceneNameAt(i);
  }
  std::vector<std::string> problems;
  const app::Settings s = app::parseSettings(text, problems);
  FUZZ_CHECK(s.windowWidth > 0 && s.windowHeight > 0, "settings with a window of no size");
  return 0;
}
