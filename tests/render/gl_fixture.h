#pragma once
// One offscreen 320x240 context with a renderer, a UI painter and the UI font, shared by
// the tests of a suite. Tests skip when the machine cannot make any GL context.
#include <gtest/gtest.h>

#include <memory>

#include "render/font.h"
#include "render/gl_context.h"
#include "render/mesh_library.h"
#include "render/renderer.h"
#include "render/ui_painter.h"

namespace render::testing {

class GlTest : public ::testing::Test {
 public:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;

  static void SetUpTestSuite() {
    GlContextOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.offscreen = true;
    options.vsync = false;
    context_ = GlContext::create(options);
    if (!context_) return;
    renderer_ = std::make_unique<Renderer>();
    ui_ = std::make_unique<UiPainter>();
    library_ = std::make_unique<MeshLibrary>();
    font_ = std::make_unique<Font>();
    RendererOptions ro;
    ro.shadowMapSize = 1024;
    ASSERT_TRUE(renderer_->init(ro));
    ASSERT_TRUE(ui_->init());
    ASSERT_TRUE(font_->load());
  }
  static void TearDownTestSuite() {
    library_.reset();
    font_.reset();
    ui_.reset();
    renderer_.reset();
    context_.reset();
  }

 protected:
  void SetUp() override {
    if (!context_) GTEST_SKIP() << "no OpenGL context on this machine";
  }
  Image grab() {
    Image image;
    context_->readPixels(image);
    return image;
  }

  static inline std::unique_ptr<GlContext> context_;
  static inline std::unique_ptr<Renderer> renderer_;
  static inline std::unique_ptr<UiPainter> ui_;
  static inline std::unique_ptr<MeshLibrary> library_;
  static inline std::unique_ptr<Font> font_;
};

}  // namespace render::testing
