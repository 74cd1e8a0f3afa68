#pragma once
// A TrueType font baked into R8 glyph atlases, one per whole pixel size and made on
// first use, so text is crisp at every size it is drawn at. Baking and layout need no
// GPU; the atlas texture is uploaded the first time it is drawn.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/texture.h"

namespace render {


// One glyph as placed in an atlas: pixel box in the atlas and offsets from the pen.
struct Glyph {
  std::uint16_t x0, y0, x1, y1;
  float xoff, yoff, xadvance, xoff2, yoff2;
};

// Screen placement of one glyph: pixel rectangle and atlas coordinates.
struct GlyphQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};

class FontAtlas {
 public:
  int pixelSize() const { return pixelSize_; }
  float ascent() const { return ascent_; }    // pixels above the baseline
  float descent() const { return descent_; }  // pixels below the baseline (positive)
  float lineHeight() const { return lineHeight_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& bitmap() const { return bitmap_; }
  // The glyph for a code point; the replacement glyph ('?') when the atlas lacks it.
  const Glyph& glyph(char32_t codepoint) const;
  bool has(char32_t codepoint) const;
  // The uploaded atlas (needs a current GL context).
  const Texture& texture() const;

 private:
  friend class Font;
  int pixelSize_ = 0;
  float ascent_ = 0, descent_ = 0, lineHeight_ = 0, scale_ = 0;
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> bitmap_;
  std::vector<Glyph> glyphs_;  // indexed by slot (see Font)
  mutable Texture texture_;
};

class Font {
 public:
  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Reads a .ttf file; false (logged with the path) when it cannot be read or parsed.
  bool load(const std::string& path);
  // Reads the UI font (see font_locator.h); false with one logged error naming what was
  // looked for and where when there is none.
  bool load();
  bool valid() const { return !data_.empty(); }

  // The atlas for `pixelSize` (rounded, clamped to 6..256), baked now if new; nullptr
  // when no font is loaded. After many distinct sizes the nearest baked one is returned
  // (compare its pixelSize()). Atlases stay valid as long as the font.
  const FontAtlas* atlas(float pixelSize);
  // The baked atlas nearest `pixelSize`, baking one only when there is none yet.
  const FontAtlas* nearestAtlas(float pixelSize);

  // Pen advance of one line of text (no '\n' handling), pixels.
  float lineWidth(const FontAtlas& atlas, std::string_view line) const;
  // Width in pixels of the widest line of `text` ('\n' separates lines).
  float measure(std::string_view text, float pixelSize);
  // Kerning between two code points at the atlas's size (pixels, usually <= 0).
  float kerning(const FontAtlas& atlas, char32_t previous, char32_t codepoint) const;

  // Places each glyph of one line (no '\n' handling) with the pen starting at (x,
  // baseline), snapped to whole pixels; calls fn(const GlyphQuad&). Returns the pen's end x.
  template <typename Fn>
  float layoutLine(const FontAtlas& atlas, std::string_view line, float x, float baseline,
                   Fn&& fn) const;

  // Breaks `text` into lines that fit `maxWidth` pixels (at spaces, or anywhere in a
  // word longer than the line; 0 = no wrapping); calls fn(std::string_view line, float width).
  template <typename Fn>
  void breakLines(const FontAtlas& atlas, std::string_view text, float maxWidth, Fn&& fn) const;

 private:
  bool bake(FontAtlas& atlas, int pixelSize);

  std::vector<unsigned char> data_;
  struct Info;
  std::unique_ptr<Info> info_;
  std::vector<std::unique_ptr<FontAtlas>> atlases_;
};

}  // namespace render

#include "render/font_layout.inl"
