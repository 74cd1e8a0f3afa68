/*
 * Turns 2D shapes, pictures and text into triangles in one vertex list and draws them in batches.
 * begin() sets the screen size and empties the list, the drawing calls append to it, and end()
 * sends what is left. A batch lasts until a call needs a different texture, when useTexture()
 * flushes the list first. Shapes differ only in per-vertex data, so they can share a batch. Later
 * calls cover earlier ones, because the order of the list is the order of drawing.
 */
#include "render/ui_painter.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "render/shader_sources.h"

namespace render {
namespace {

// Goes out as the first component of each vertex's `shape`; the other two carry that shape's
// parameters.
enum Shape { kTextured = 0, kGlyph = 1, kRadial = 2, kEllipse = 3, kOutside = 4, kRing = 5 };

// The added 0.5 rounds, since the conversion to bytes truncates: 0.5 gives 127.5 + 0.5 = 128. An
// alpha below 0.5 / 255 becomes 0, and such shapes are dropped.
glm::u8vec4 toBytes(const engine::Vec4& c) {
  return glm::u8vec4(glm::clamp(c * 255.0f + 0.5f, 0.0f, 255.0f));
}

// Edge softness of about one pixel, in the shape's [-1, 1] local units.
float softness(const Rect& r) {
  // Based on the shorter side: a 100 x 40 rectangle has half 20 and softness 0.075. The floor of 1
  // avoids dividing by zero on an empty rectangle.
  float half = std::max(std::min(r.width, r.height) * 0.5f, 1.0f);
  return std::min(1.5f / half, 1.0f);
}

}  // namespace

UiPainter::~UiPainter() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool UiPainter::init() {
  if (!shader_.build("ui", shaders::kUiVertex, shaders::kUiFragment)) return false;
  screenUniform_ = shader_.location("uScreen");
  textureUniform_ = shader_.location("uTexture");
  const std::uint8_t white[4] = {255, 255, 255, 255};
  // Stands in wherever no texture is given, so plain shapes following one another need no texture
  // switch.
  white_.create(1, 1, TextureFormat::Rgba8, white);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  constexpr GLsizei stride = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  // GL_TRUE maps the bytes 0 to 255 onto 0 to 1 for the shader.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(UiVertex, local)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(UiVertex, shape)));
  glBindVertexArray(0);
  vertices_.reserve(6 * 512);
  return true;
}

void UiPainter::begin(int screenWidth, int screenHeight) {
  width_ = screenWidth;
  height_ = screenHeight;
  drawCalls_ = 0;
  vertices_.clear();
  // Keeps texture_ non-null from here on, which flush() relies on when it binds it.
  texture_ = &white_;
}

void UiPainter::end() {
  flush();
}

void UiPainter::useTexture(const Texture* texture) {
  if (!texture || !texture->valid()) texture = &white_;
  if (texture != texture_) {
    // The queued vertices were meant for the old texture, so they must be drawn before the switch.
    // Only a pointer is kept: a texture must stay alive until its batch is flushed.
    flush();
    texture_ = texture;
  }
}

// Corners run top left, top right, bottom right, bottom left for an upright rectangle; `uv` and
// `local` hold left, top, right, bottom to match.
void UiPainter::quad(const engine::Vec2 (&c)[4], const engine::Vec4& uv, const engine::Vec4& color,
                     const engine::Vec4& local, const engine::Vec3& shape) {
  glm::u8vec4 col = toBytes(color);
  if (col.w == 0) return;
  UiVertex v[4] = {
      {c[0], {uv.x, uv.y}, col, {local.x, local.y}, shape},
      {c[1], {uv.z, uv.y}, col, {local.z, local.y}, shape},
      {c[2], {uv.z, uv.w}, col, {local.z, local.w}, shape},
      {c[3], {uv.x, uv.w}, col, {local.x, local.w}, shape},
  };
  vertices_.insert(vertices_.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

void UiPainter::flush() {
  if (vertices_.empty() || !shader_.valid()) return;
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  std::size_t bytes = vertices_.size() * sizeof(UiVertex);
  // Grows to twice the need and never shrinks: a first batch of 1000 bytes reserves 2000, so one
  // of 1500 fits, and one of 2500 raises it to 5000.
  if (bytes > capacity_) capacity_ = bytes * 2;
  // Respecifying the storage with null lets the driver hand out fresh memory instead of waiting
  // for an earlier draw that still reads the old contents.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
  shader_.use();
  Shader::set(screenUniform_,
              engine::Vec2(static_cast<float>(width_), static_cast<float>(height_)));
  Shader::set(textureUniform_, 0);
  texture_->bind(0);
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up in the target: 0.5 over 0.5 gives 0.5 + 0.5
  // * 0.5 = 0.75, where the colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  ++drawCalls_;
  vertices_.clear();
}

void UiPainter::rect(const Rect& r, const engine::Vec4& color) {
  image(r, white_, color);
}

void UiPainter::rectOutline(const Rect& r, float t, const engine::Vec4& color) {
  rect({r.x, r.y, r.width, t}, color);
  rect({r.x, r.y + r.height - t, r.width, t}, color);
  // The sides stop short of the top and bottom strips, so a translucent colour is not blended
  // twice at the corners. A 100 x 50 outline with t = 2 has sides 46 high.
  rect({r.x, r.y + t, t, r.height - 2 * t}, color);
  rect({r.x + r.width - t, r.y + t, t, r.height - 2 * t}, color);
}

void UiPainter::image(const Rect& r, const Texture& texture, const engine::Vec4& tint,
                      const engine::Vec4& uv) {
  useTexture(&texture);
  engine::Vec2 c[4] = {
      {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  quad(c, uv, tint, {-1, -1, 1, 1}, {kTextured, 0, 0});
}

// Cuts the rectangle and the texture coordinates by the same share, so a picture is uncovered
// rather than squeezed.
void UiPainter::fill(const Rect& r, float amount, FillOrigin origin, const engine::Vec4& color,
                     const Texture* texture) {
  amount = engine::clamp01(amount);
  if (amount <= 0.0f) return;
  Rect part = r;
  engine::Vec4 uv{0, 0, 1, 1};
  switch (origin) {
    case FillOrigin::Left:
      part.width *= amount;
      uv.z = amount;
      break;
    case FillOrigin::Right:
      part.width *= amount;
      // Keeps the right edge fixed: x = 10, width 200 and amount 0.25 give a part 50 wide at x =
      // 160, showing the picture from u = 0.75.
      part.x = r.x + r.width - part.width;
      uv.x = 1.0f - amount;
      break;
    case FillOrigin::Top:
      part.height *= amount;
      uv.w = amount;
      break;
    case FillOrigin::Bottom:
      part.height *= amount;
      part.y = r.y + r.height - part.height;
      uv.y = 1.0f - amount;
      break;
  }
  image(part, texture ? *texture : white_, color, uv);
}

void UiPainter::fillRadial(const Rect& r, float amount, const engine::Vec4& color,
                           const Texture* texture) {
  amount = engine::clamp01(amount);
  if (amount <= 0.0f) return;
  useTexture(texture);
  engine::Vec2 c[4] = {
      {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  // Unlike fill(), the whole rectangle is queued and the amount travels in `shape` for the
  // fragment shader to apply.
  quad(c, {0, 0, 1, 1}, color, {-1, -1, 1, 1}, {kRadial, amount, 0});
}

void UiPainter::ellipse(const Rect& r, const engine::Vec4& color) {
  useTexture(nullptr);
  engine::Vec2 c[4] = {
      {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  quad(c, {0, 0, 1, 1}, color, {-1, -1, 1, 1}, {kEllipse, 0, softness(r)});
}

void UiPainter::ring(const Rect& r, float thickness, const engine::Vec4& color) {
  useTexture(nullptr);
  // The same half side as in softness(), turning pixels into local units: a thickness of 4 on a 40
  // x 40 ring is 4 / 20 = 0.2.
  float half = std::max(std::min(r.width, r.height) * 0.5f, 1.0f);
  engine::Vec2 c[4] = {
      {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  quad(c, {0, 0, 1, 1}, color, {-1, -1, 1, 1},
       {kRing, std::min(thickness / half, 1.0f), softness(r)});
}

void UiPainter::outsideEllipse(const Rect& hole, const engine::Vec4& color, float fade) {
  useTexture(nullptr);
  const glm::u8vec4 col = toBytes(color);
  // These vertices bypass quad(), so its test for invisible colours is repeated here.
  if (col.w == 0) return;
  auto w = static_cast<float>(width_), h = static_cast<float>(height_);
  // Local coordinates are the hole's [-1, 1] frame, extended linearly to the screen's edges.
  const engine::Vec2 center = hole.center();
  const engine::Vec2 half{std::max(hole.width * 0.5f, 1.0f), std::max(hole.height * 0.5f, 1.0f)};
  // `fade` is in local units, a share of the hole's radius, and never sharper than the usual edge
  // softness.
  const float soft = std::max(fade, softness(hole));
  const engine::Vec3 shape{kOutside, 0, soft};
  auto corner = [&](const engine::Vec2& local) {
    return UiVertex{center + local * half, {0, 0}, col, local, shape};
  };
  auto quadAt = [&](const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& c,
                    const engine::Vec2& d) {
    const UiVertex v[4] = {corner(a), corner(b), corner(c), corner(d)};
    vertices_.insert(vertices_.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
  };
  // The software rasteriser shades every pixel a triangle covers, so the mask is drawn only
  // where it shows: around a polygon inside the fully clear middle (radius 1 - soft), out to
  // the hole's square, then the bands from the square to the screen's edges. The vertices'
  // local coordinates come from the same linear map as before, so each pixel is as it was.
  constexpr int kSides = 32;  // a multiple of 8: the square's corners fall on polygon rays
  // With soft = 0.25 the polygon's corners lie at radius 0.75 and its edges dip slightly inside,
  // so no part of the fade is left out. At soft = 1 or more it shrinks to the centre.
  const float inner = std::max(1.0f - soft, 0.0f);
  auto ray = [](int k) {
    const float turn = glm::two_pi<float>() * static_cast<float>(k) / kSides;
    return engine::Vec2(std::cos(turn), std::sin(turn));
  };
  // Stretches a ray until its larger coordinate is 1: k = 4 is 45 degrees, and (0.707, 0.707)
  // becomes the corner (1, 1).
  auto onSquare = [](const engine::Vec2& r) { return r / std::max(std::abs(r.x), std::abs(r.y)); };
  for (int i = 0; i < kSides; ++i) {
    const engine::Vec2 r0 = ray(i), r1 = ray(i + 1);
    quadAt(r0 * inner, r1 * inner, onSquare(r1), onSquare(r0));
  }
  // The screen's edges in the hole's frame: on a screen 800 wide, a hole centred at x = 400 with
  // half width 100 gives -4 and 4.
  const engine::Vec2 screen0 = -center / half;
  const engine::Vec2 screen1 = (engine::Vec2(w, h) - center) / half;
  auto band = [&](float x0, float y0, float x1, float y1) {
    // A band is empty where the square reaches past the screen: a left edge at -0.5 leaves nothing
    // between it and -1.
    if (x0 < x1 && y0 < y1) quadAt({x0, y0}, {x1, y0}, {x1, y1}, {x0, y1});
  };
  // The upper and lower bands span the full width and the side ones only the square's height, so
  // no pixel is blended twice.
  band(screen0.x, screen0.y, screen1.x, -1.0f);  // above the square
  band(screen0.x, 1.0f, screen1.x, screen1.y);   // below it
  band(screen0.x, -1.0f, -1.0f, 1.0f);           // left of it
  band(1.0f, -1.0f, screen1.x, 1.0f);            // right of it
}

void UiPainter::line(const engine::Vec2& a, const engine::Vec2& b, float thickness,
                     const engine::Vec4& color) {
  engine::Vec2 d = b - a;
  float length = glm::length(d);
  // A line this short has no usable direction, and the division below could be by zero.
  if (length < 1e-4f) return;
  // The normal at half the thickness: d = (10, 0) with thickness 4 gives (0, 2), so the line
  // reaches 2 to each side.
  engine::Vec2 n = engine::Vec2(-d.y, d.x) / length * (thickness * 0.5f);
  useTexture(nullptr);
  engine::Vec2 c[4] = {a + n, b + n, b - n, a - n};
  quad(c, {0, 0, 1, 1}, color, {-1, -1, 1, 1}, {kTextured, 0, 0});
}

// Breaks the text twice with the same arguments: once to count lines, since middle and bottom
// alignment need the total height before the first line is placed, then to draw. Returns that
// height; text taller than the box is not cut.
float UiPainter::text(Font& font, std::string_view text, const Rect& box, const TextStyle& style) {
  const FontAtlas* atlas = style.passingSize ? font.nearestAtlas(style.size) : font.atlas(style.size);
  if (!atlas || text.empty()) return 0.0f;
  float scale = style.size / static_cast<float>(atlas->pixelSize());
  float lineHeight = atlas->lineHeight() * scale * style.lineSpacing;
  // Lines are broken in the atlas's own pixels: a box 300 wide at scale 1.5 allows 200.
  float maxWidth = style.wrap ? box.width / scale : 0.0f;
  int lines = 0;
  font.breakLines(*atlas, text, maxWidth, [&](std::string_view, float) { ++lines; });
  float total = lineHeight * static_cast<float>(lines);
  float y = box.y;
  if (style.verticalAlign == TextVerticalAlign::Middle) y += (box.height - total) * 0.5f;
  if (style.verticalAlign == TextVerticalAlign::Bottom) y += box.height - total;
  useTexture(&atlas->texture());
  const engine::Vec3 shape{kGlyph, 0, 0};
  font.breakLines(*atlas, text, maxWidth, [&](std::string_view line, float width) {
    float x = box.x;
    if (style.align == TextAlign::Center) x += (box.width - width * scale) * 0.5f;
    if (style.align == TextAlign::Right) x += box.width - width * scale;
    // Extra line spacing is split evenly above and below: an atlas line of 20 at spacing 1.5 takes
    // 30, so the glyphs start 5 lower.
    float baseline =
        y + (lineHeight - atlas->lineHeight() * scale) * 0.5f + atlas->ascent() * scale;
    if (scale == 1.0f) {
      font.layoutLine(*atlas, line, x, baseline, [&](const GlyphQuad& q) {
        engine::Vec2 c[4] = {{q.x0, q.y0}, {q.x1, q.y0}, {q.x1, q.y1}, {q.x0, q.y1}};
        quad(c, {q.u0, q.v0, q.u1, q.v1}, style.color, {-1, -1, 1, 1}, shape);
      });
    } else {
      // The atlas is another size (the cache is full): lay out at its size and scale.
      font.layoutLine(*atlas, line, 0.0f, 0.0f, [&](const GlyphQuad& q) {
        engine::Vec2 c[4] = {{x + q.x0 * scale, baseline + q.y0 * scale},
                             {x + q.x1 * scale, baseline + q.y0 * scale},
                             {x + q.x1 * scale, baseline + q.y1 * scale},
                             {x + q.x0 * scale, baseline + q.y1 * scale}};
        quad(c, {q.u0, q.v0, q.u1, q.v1}, style.color, {-1, -1, 1, 1}, shape);
      });
    }
    y += lineHeight;
  });
  return total;
}

void UiPainter::text(Font& font, std::string_view text, const engine::Vec2& at, float size,
                     const engine::Vec4& color, TextAlign align) {
  TextStyle style;
  style.size = size;
  style.color = color;
  style.align = align;
  // Left alignment never uses the width, so measuring is skipped.
  float width = align == TextAlign::Left ? 0.0f : font.measure(text, size);
  float x = align == TextAlign::Left     ? at.x
            : align == TextAlign::Center ? at.x - width * 0.5f
                                         : at.x - width;
  // The box is as wide as the text and placed so that aligning inside it lands on `at`: for width
  // 80 and at.x = 200, centred text gets a box from 160 to 240, right-aligned text one from 120 to
  // 200. `this->` is needed because the parameter hides the method.
  this->text(font, text, Rect{x, at.y, width, 0.0f}, style);
}

}  // namespace render
