// Scene and template files: compiled and loaded with every game type registered, then a few
// frames of the loaded scene. A refused file must leave the scene that was there; no input
// may crash, hang or throw past the engine.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/registration.h"
#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "fuzz_check.h"

namespace {

constexpr const char* kBase = R"([{"id": 1, "name": "Base"}])";

engine::Runtime& runtime() {
  static engine::Runtime* rt = [] {
    engine::log::setEcho(false);
    app::registerEverything();
    return new engine::Runtime();
  }();
  return *rt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Runtime& rt = runtime();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  FUZZ_CHECK(rt.scenes().loadSceneFromText("Base", kBase, "base.json"), "the base scene loads");
  if (rt.scenes().loadSceneFromText("Fuzzed", text, "fuzzed.json")) {
    for (int i = 0; i < 3; ++i) rt.step(1.0 / 60);
  } else {
    FUZZ_CHECK(rt.scenes().activeSceneName() == "Base", "a refused scene replaced the current one");
    FUZZ_CHECK(rt.findByPath("Base") != nullptr, "a refused scene was half loaded");
  }
  // Also as a template, instantiated once into the bare base scene.
  FUZZ_CHECK(rt.scenes().loadSceneFromText("Base", kBase, "base.json"), "the base scene loads");
  if (rt.scenes().addTemplateFromText("FuzzedTemplate", text)) {
    rt.instantiate("FuzzedTemplate", engine::Vec3(0), engine::Quat(1, 0, 0, 0));
    rt.step(1.0 / 60);
  }
  return 0;
}
