// Template bodies of Font's layout (included by font.h).
#pragma once
#include <cmath>

#include "render/utf8.h"

namespace render {

template <typename Fn>
float Font::layoutLine(const FontAtlas& atlas, std::string_view line, float x, float baseline,
                       Fn&& fn) const {
  float pen = std::round(x);
  baseline = std::round(baseline);
  char32_t previous = 0;
  const float invW = 1.0f / static_cast<float>(atlas.width());
  const float invH = 1.0f / static_cast<float>(atlas.height());
  for (std::size_t i = 0; i < line.size();) {
    char32_t cp = decodeUtf8(line, i);
    if (previous) pen += kerning(atlas, previous, cp);
    const Glyph& g = atlas.glyph(cp);
    if (g.x1 > g.x0) {
      float px = std::round(pen + g.xoff), py = std::round(baseline + g.yoff);
      GlyphQuad q{px,
                  py,
                  px + static_cast<float>(g.x1 - g.x0),
                  py + static_cast<float>(g.y1 - g.y0),
                  static_cast<float>(g.x0) * invW,
                  static_cast<float>(g.y0) * invH,
                  static_cast<float>(g.x1) * invW,
                  static_cast<float>(g.y1) * invH};
      fn(q);
    }
    pen += g.xadvance;
    previous = cp;
  }
  return pen;
}

template <typename Fn>
void Font::breakLines(const FontAtlas& atlas, std::string_view text, float maxWidth,
                      Fn&& fn) const {
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view paragraph = text.substr(start, end - start);
    if (maxWidth <= 0.0f || lineWidth(atlas, paragraph) <= maxWidth) {
      fn(paragraph, lineWidth(atlas, paragraph));
    } else {
      // Greedy: take words while they fit; a word wider than the line is split.
      std::size_t lineStart = 0;
      while (lineStart < paragraph.size()) {
        std::size_t fit = lineStart, pos = lineStart;
        while (pos < paragraph.size()) {
          std::size_t next = paragraph.find(' ', pos);
          if (next == std::string_view::npos) next = paragraph.size();
          if (lineWidth(atlas, paragraph.substr(lineStart, next - lineStart)) > maxWidth) break;
          fit = next;
          pos = next + 1;
        }
        if (fit == lineStart) {
          // Not even one word fits: cut it at the last code point that does.
          std::size_t cut = lineStart, probe = lineStart;
          while (probe < paragraph.size()) {
            std::size_t after = probe;
            decodeUtf8(paragraph, after);
            if (lineWidth(atlas, paragraph.substr(lineStart, after - lineStart)) > maxWidth &&
                cut > lineStart) {
              break;
            }
            cut = probe = after;
          }
          fit = cut;
        }
        std::string_view piece = paragraph.substr(lineStart, fit - lineStart);
        fn(piece, lineWidth(atlas, piece));
        lineStart = fit;
        while (lineStart < paragraph.size() && paragraph[lineStart] == ' ') ++lineStart;
      }
    }
    if (end == text.size()) break;
    start = end + 1;
  }
}

}  // namespace render
