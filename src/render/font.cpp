/*
 * Loads a TrueType file and bakes its glyphs into one-channel atlases, one for each pixel size
 * asked for. load() has to succeed first: it keeps the font bytes and the parsed stb_truetype
 * info, which bake() reads when atlas() meets a new size. Kerning and width measuring then work on
 * the atlas they are given, and slotOf() ties a code point to the place bake() packed it in.
 * Pixels stay in CPU memory until texture() is first called.
 */
#include "render/font.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "render/font_locator.h"
#include "render/gpu_uploads.h"

namespace render {
namespace {

// Code points every atlas holds: printable ASCII, Latin-1, and the punctuation and signs
// that game texts use.
constexpr char32_t kFirstAscii = 32, kAsciiCount = 95;
constexpr char32_t kFirstLatin1 = 160, kLatin1Count = 96;
constexpr char32_t kExtras[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C,          0x201D, 0x2022,
                                0x2026, 0x20AC, 0x2122, 0x2190, 0x2191,          0x2192, 0x2193,
                                0x2605, 0x2713, 0x25B6, 0x00D7, kReplacementChar};
// 95 + 96 + 19 = 210 slots: ASCII from 0, Latin-1 from 95, extras from 191. slotOf() and the
// ranges in bake() both rely on this order.
constexpr int kSlotCount = static_cast<int>(kAsciiCount + kLatin1Count + std::size(kExtras));

// Slot of a code point in the glyph table, or -1.
int slotOf(char32_t cp) {
  if (cp >= kFirstAscii && cp < kFirstAscii + kAsciiCount)
    return static_cast<int>(cp - kFirstAscii);
  if (cp >= kFirstLatin1 && cp < kFirstLatin1 + kLatin1Count) {
    return static_cast<int>(kAsciiCount + cp - kFirstLatin1);
  }
  for (std::size_t i = 0; i < std::size(kExtras); ++i) {
    if (kExtras[i] == cp) return static_cast<int>(kAsciiCount + kLatin1Count + i);
  }
  return -1;
}

// '?' is 63, so this is slot 31.
constexpr int kQuestionSlot = '?' - kFirstAscii;
constexpr std::size_t kMaxAtlases = 24;

}  // namespace

// Defined here so that the header needs no stb_truetype. The destructor is in this file for the
// same reason: unique_ptr can only delete a complete type.
struct Font::Info {
  stbtt_fontinfo font;
};

const Glyph& FontAtlas::glyph(char32_t codepoint) const {
  int slot = slotOf(codepoint);
  if (slot < 0) slot = kQuestionSlot;
  return glyphs_[static_cast<std::size_t>(slot)];
}

bool FontAtlas::has(char32_t codepoint) const {
  return slotOf(codepoint) >= 0;
}

const Texture& FontAtlas::texture() const {
  // texture_ is mutable so that a const atlas can upload itself on first use.
  if (!texture_.valid()) texture_.create(width_, height_, TextureFormat::R8, bitmap_.data());
  return texture_;
}

Font::Font() = default;
Font::~Font() = default;

bool Font::load() {
  std::string looked;
  const std::string file = findUiFontFile(looked);
  if (file.empty()) {
    engine::logError("Font: no UI font: {} (install fonts-dejavu-core)", looked);
    return false;
  }
  return load(file);
}

bool Font::load(const std::string& path) {
  // One read of the whole file: a character at a time took milliseconds for a 700 KB font.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::vector<unsigned char> data;
  if (in) {
    // The stream was opened at its end, so the position is the file size. A failed or short read
    // empties the buffer and ends in the error below.
    const std::streamoff size = in.tellg();
    if (size > 0) {
      data.resize(static_cast<std::size_t>(size));
      in.seekg(0);
      if (!in.read(reinterpret_cast<char*>(data.data()), size)) data.clear();
    }
  }
  if (data.empty()) {
    engine::logError("Font: cannot read \"{}\"", path);
    return false;
  }
  // Parsed into locals first, so a file that fails leaves the font already loaded untouched.
  auto info = std::make_unique<Info>();
  int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info->font, data.data(), offset)) {
    engine::logError("Font: \"{}\" is not a TrueType font", path);
    return false;
  }
  data_ = std::move(data);
  // stbtt_fontinfo points into the bytes: re-initialise on the vector's final storage.
  stbtt_InitFont(&info->font, data_.data(), offset);
  info_ = std::move(info);
  // These hold the previous font's glyphs. Clearing destroys them, so atlas pointers have to be
  // fetched again after a reload.
  atlases_.clear();
  return true;
}

// Fills `atlas` for one size, with the font already loaded. The width is fixed from an estimate,
// then the height doubles until every glyph fits or passes 4096.
bool Font::bake(FontAtlas& atlas, int pixelSize) {
  ++gpuUploads().glyphAtlases;
  const int glyphArea = (pixelSize + 2) * (pixelSize + 2);
  // Finds the smallest power of two whose square holds about 60% of the full glyph cells. At 16 px
  // a cell is 18 * 18 = 324, so 324 * 210 * 0.6 is about 40,800 and the side becomes 256.
  int side = 64;
  while (side * side < glyphArea * kSlotCount * 6 / 10 && side < 4096) side *= 2;
  std::vector<stbtt_packedchar> packed(static_cast<std::size_t>(kSlotCount));
  // stb_truetype wants a mutable int array, and this copy has to outlive the packing call.
  std::vector<int> extras(std::begin(kExtras), std::end(kExtras));
  for (int height = side; height <= 4096; height *= 2) {
    atlas.bitmap_.assign(static_cast<std::size_t>(side * height), 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, atlas.bitmap_.data(), side, height, 0, 1, nullptr)) return false;
    stbtt_PackSetOversampling(&pc, 1, 1);  // glyphs land on whole pixels: crisp at this size
    stbtt_pack_range ranges[3] = {};
    ranges[0].font_size = static_cast<float>(pixelSize);
    ranges[0].first_unicode_codepoint_in_range = kFirstAscii;
    ranges[0].num_chars = kAsciiCount;
    ranges[0].chardata_for_range = packed.data();
    ranges[1].font_size = static_cast<float>(pixelSize);
    ranges[1].first_unicode_codepoint_in_range = kFirstLatin1;
    ranges[1].num_chars = kLatin1Count;
    ranges[1].chardata_for_range = packed.data() + kAsciiCount;
    ranges[2].font_size = static_cast<float>(pixelSize);
    ranges[2].array_of_unicode_codepoints = extras.data();
    ranges[2].num_chars = static_cast<int>(extras.size());
    ranges[2].chardata_for_range = packed.data() + kAsciiCount + kLatin1Count;
    int ok = stbtt_PackFontRanges(&pc, data_.data(), 0, ranges, 3);
    stbtt_PackEnd(&pc);
    // Zero means some glyph did not fit: try again from a blank bitmap of twice the height.
    if (!ok) continue;
    atlas.pixelSize_ = pixelSize;
    atlas.width_ = side;
    atlas.height_ = height;
    // stb_truetype packs a positive font_size at this same scale, so metrics and kerning match the
    // baked glyphs.
    atlas.scale_ = stbtt_ScaleForPixelHeight(&info_->font, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
    atlas.ascent_ = static_cast<float>(ascent) * atlas.scale_;
    // The font gives descent as a negative number; it is stored positive.
    atlas.descent_ = static_cast<float>(-descent) * atlas.scale_;
    atlas.lineHeight_ = std::round(static_cast<float>(ascent - descent + gap) * atlas.scale_);
    atlas.glyphs_.resize(packed.size());
    for (std::size_t i = 0; i < packed.size(); ++i) {
      const stbtt_packedchar& p = packed[i];
      atlas.glyphs_[i] = {p.x0, p.y0, p.x1, p.y1, p.xoff, p.yoff, p.xadvance, p.xoff2, p.yoff2};
    }
    return true;
  }
  return false;
}

const FontAtlas* Font::atlas(float pixelSize) {
  if (!valid()) return nullptr;
  // 15.6 gives 16, and 3 gives 6. Whole sizes let nearby requests share an atlas.
  int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 6, 256);
  const FontAtlas* nearest = nullptr;
  for (const auto& a : atlases_) {
    if (a->pixelSize_ == size) return a.get();
    if (!nearest || std::abs(a->pixelSize_ - size) < std::abs(nearest->pixelSize_ - size)) {
      nearest = a.get();
    }
  }
  // Atlases live as long as the font (drawing code keeps pointers to them), so a UI that
  // animates its text size is served from the nearest baked size once the cap is reached.
  if (atlases_.size() >= kMaxAtlases) return nearest;
  auto atlas = std::make_unique<FontAtlas>();
  if (!bake(*atlas, size)) {
    engine::logError("Font: cannot bake an atlas for {} px", size);
    // Still null when nothing has been baked before.
    return nearest;
  }
  atlases_.push_back(std::move(atlas));
  return atlases_.back().get();
}

// Compares with the unrounded size and, on a tie, keeps the atlas baked earlier.
const FontAtlas* Font::nearestAtlas(float pixelSize) {
  const FontAtlas* nearest = nullptr;
  for (const auto& a : atlases_) {
    if (!nearest || std::abs(static_cast<float>(a->pixelSize_) - pixelSize) <
                        std::abs(static_cast<float>(nearest->pixelSize_) - pixelSize)) {
      nearest = a.get();
    }
  }
  return nearest ? nearest : atlas(pixelSize);
}

float Font::kerning(const FontAtlas& atlas, char32_t previous, char32_t codepoint) const {
  // A code point without a slot is drawn as '?', so its own kerning would not suit the glyph
  // shown.
  if (!info_ || !atlas.has(previous) || !atlas.has(codepoint)) return 0.0f;
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(previous),
                                                          static_cast<int>(codepoint))) *
         atlas.scale_;
}

float Font::lineWidth(const FontAtlas& atlas, std::string_view line) const {
  float pen = 0.0f;
  char32_t previous = 0;
  // The loop has no increment because decodeUtf8 moves `i` past the bytes it reads.
  for (std::size_t i = 0; i < line.size();) {
    char32_t cp = decodeUtf8(line, i);
    if (previous) pen += kerning(atlas, previous, cp);
    pen += atlas.glyph(cp).xadvance;
    previous = cp;
  }
  return pen;
}

float Font::measure(std::string_view text, float pixelSize) {
  const FontAtlas* a = atlas(pixelSize);
  if (!a) return 0.0f;
  float widest = 0.0f;
  breakLines(*a, text, 0.0f,
             [&](std::string_view, float width) { widest = std::max(widest, width); });
  // Corrects for atlas() returning another size once its cap is reached: 40 px measured on a 32 px
  // atlas is scaled by 1.25. The clamp repeats the one in atlas(), so an exact match gives a
  // factor of 1.
  return widest * std::clamp(std::round(pixelSize), 6.0f, 256.0f) /
         static_cast<float>(a->pixelSize());
}

}  // namespace render
