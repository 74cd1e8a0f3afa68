#pragma once
// Screen-space drawing for the UI: rectangles, images, fill amounts, ellipses, lines and
// text, in pixels with the origin at the top-left and y growing downwards. Calls draw in
// the order made (later on top); consecutive calls that share a texture go out as one
// draw call.
#include <string_view>
#include <vector>

#include "render/font.h"
#include "render/shader.h"
#include "render/texture.h"

namespace render {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // pixels
  engine::Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct TextStyle {
  float size = 16.0f;  // pixels per em
  engine::Vec4 color{1.0f};
  TextAlign align = TextAlign::Left;
  TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
  bool wrap = false;         // break lines to the box's width
  float lineSpacing = 1.0f;  // multiple of the font's line height
  // A size in passing (text under an element whose scale is animated): drawn from the
  // nearest atlas already baked, so a pop-up's growth bakes no atlas per frame.
  bool passingSize = false;
};

// Where filled images start filling from.
enum class FillOrigin { Left, Right, Top, Bottom };

class UiPainter {
 public:
  UiPainter() = default;
  ~UiPainter();
  UiPainter(const UiPainter&) = delete;
  UiPainter& operator=(const UiPainter&) = delete;

  bool init();
  // Starts drawing over the current framebuffer of this size (pixels).
  void begin(int screenWidth, int screenHeight);
  // Draws what is pending; call once at the end of the UI.
  void end();
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }
  int drawCalls() const { return drawCalls_; }  // since begin()

  void rect(const Rect& r, const engine::Vec4& color);
  void rectOutline(const Rect& r, float thickness, const engine::Vec4& color);
  // `uv` = (u0, v0, u1, v1); v = 0 is the image's top row.
  void image(const Rect& r, const Texture& texture, const engine::Vec4& tint = engine::Vec4(1.0f),
             const engine::Vec4& uv = {0, 0, 1, 1});
  // Shows `amount` (0..1) of the rectangle (or image) from `origin`, the rest cut off.
  void fill(const Rect& r, float amount, FillOrigin origin, const engine::Vec4& color,
            const Texture* texture = nullptr);
  // Shows a clockwise sector from twelve o'clock covering `amount` (0..1) of a turn.
  void fillRadial(const Rect& r, float amount, const engine::Vec4& color,
                  const Texture* texture = nullptr);
  void ellipse(const Rect& r, const engine::Vec4& color);
  void ring(const Rect& r, float thickness, const engine::Vec4& color);
  // Covers the whole screen except the ellipse inscribed in `hole` (scope masks). The
  // edge fades over `fade` of the radius (0: about one pixel).
  void outsideEllipse(const Rect& hole, const engine::Vec4& color, float fade = 0.0f);
  void line(const engine::Vec2& a, const engine::Vec2& b, float thickness,
            const engine::Vec4& color);

  // Text laid out in `box` by `style`. Returns the laid-out height in pixels.
  float text(Font& font, std::string_view text, const Rect& box, const TextStyle& style);
  // One run of text with its top-left corner (Left), top centre (Center) or top-right
  // (Right) at `at`.
  void text(Font& font, std::string_view text, const engine::Vec2& at, float size,
            const engine::Vec4& color, TextAlign align = TextAlign::Left);

 private:
  struct UiVertex {
    engine::Vec2 position;
    engine::Vec2 uv;
    glm::u8vec4 color;
    engine::Vec2 local;
    engine::Vec3 shape;  // kind, parameter, edge softness
  };
  // Corners in order top-left, top-right, bottom-right, bottom-left.
  void quad(const engine::Vec2 (&corners)[4], const engine::Vec4& uv, const engine::Vec4& color,
            const engine::Vec4& local, const engine::Vec3& shape);
  void useTexture(const Texture* texture);
  void flush();

  Shader shader_;
  Texture white_;
  unsigned vao_ = 0, vbo_ = 0;
  std::size_t capacity_ = 0;
  std::vector<UiVertex> vertices_;
  const Texture* texture_ = nullptr;
  int width_ = 0, height_ = 0;
  int screenUniform_ = -1, textureUniform_ = -1;
  int drawCalls_ = 0;
};

}  // namespace render
