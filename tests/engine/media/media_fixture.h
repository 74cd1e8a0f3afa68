#pragma once
// A runtime with a few known clips, stepped in exact binary frame times (1/8 s) so clip
// ends fall on frame boundaries without rounding doubt.
#include <gtest/gtest.h>

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/media/clip_library.h"
#include "engine/media/media.h"

namespace mediatest {

inline constexpr double kFrame = 0.125;

class MediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::registerMediaTypes();
    auto& clips = rt.service<engine::ClipLibrary>();
    clips.addAnimation({"swing", 0.5f, false});
    clips.addAnimation({"idle", 1.0f, true});
    clips.addSound({"beep", 1.0f, {}});
    clips.addSound({"loop", 0.5f, {}});
    logStart = engine::log::lineCount();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.step(kFrame);
  }
  std::size_t logged(std::string_view text) const {
    std::size_t n = 0;
    for (const auto& l : engine::log::linesSince(logStart)) n += l.text.find(text) != std::string::npos;
    return n;
  }
  template <typename T>
  T& make(const char* name = "Thing") {
    return rt.createEntity(name).addComponent<T>();
  }

  engine::Runtime rt;
  std::size_t logStart = 0;
};

}  // namespace mediatest
