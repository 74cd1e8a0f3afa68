// UTF-8 decoding and text layout (no GPU needed).
#include <gtest/gtest.h>

#include <filesystem>

#include "render/font.h"
#include "render/font_locator.h"
#include "render/utf8.h"

namespace render {
namespace {

// Checks the text path from bytes to lines: decoding UTF-8, then measuring, choosing an atlas by
// size and breaking lines. The font tests load whatever UI font the machine has and skip when
// there is none, so they mostly compare widths with each other or derive limits from the font
// itself.
TEST(Utf8Test, DecodesAndRejects) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<char32_t> expect;
  };
  const Case cases[] = {
      {"ascii", "Ab", {'A', 'b'}},
      {"two bytes", "\xC3\xA9", {0xE9}},
      {"three bytes", "\xE2\x82\xAC", {0x20AC}},
      {"four bytes", "\xF0\x9F\xA6\x8C", {0x1F98C}},
      {"truncated", "\xE2\x82", {kReplacementChar, kReplacementChar}},
      {"overlong", "\xC0\x80", {kReplacementChar, kReplacementChar}},
      {"surrogate", "\xED\xA0\x80", {kReplacementChar, kReplacementChar, kReplacementChar}},
      {"stray continuation", "\x80x", {kReplacementChar, 'x'}},
  };
  for (const Case& c : cases) {
    std::vector<char32_t> got;
    // decodeUtf8 advances i itself, so it has to consume at least one byte even from bad input or
    // the loop would not end.
    for (std::size_t i = 0; i < c.bytes.size();) got.push_back(decodeUtf8(c.bytes, i));
    EXPECT_EQ(got, c.expect) << c.what;
  }
}

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string looked;
    if (findUiFontFile(looked).empty()) GTEST_SKIP() << "no UI font: " << looked;
    ASSERT_TRUE(font_.load());
  }
  Font font_;
};

TEST_F(FontTest, WidthScalesWithSizeAndLongestLine) {
  float small = font_.measure("Level complete", 12);
  float large = font_.measure("Level complete", 48);
  EXPECT_GT(small, 40.0f);
  EXPECT_NEAR(large / small, 4.0f, 0.4f);
  EXPECT_FLOAT_EQ(font_.measure("ab\nabcd\nabc", 20), font_.measure("abcd", 20));
  EXPECT_EQ(font_.measure("", 20), 0.0f);
}

TEST_F(FontTest, MissingGlyphsDrawAsQuestionMarks) {
  // A CJK ideograph is not in the atlas.
  EXPECT_FLOAT_EQ(font_.measure("\xE6\xBC\xA2", 20), font_.measure("?", 20));
  EXPECT_GT(font_.measure("\xE2\x82\xAC", 20), 0.0f);  // the euro sign is
}

TEST_F(FontTest, EachSizeGetsItsOwnAtlas) {
  const FontAtlas* a = font_.atlas(14);
  const FontAtlas* b = font_.atlas(30);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->pixelSize(), 14);
  EXPECT_EQ(b->pixelSize(), 30);
  // A fractional size shares the atlas of a whole one. The pointer from the first call is compared
  // after another atlas was made, so earlier atlases must stay in place.
  EXPECT_EQ(font_.atlas(14.2f), a);
  EXPECT_GT(b->lineHeight(), a->lineHeight() * 1.8f);
}

TEST_F(FontTest, WrappingKeepsEveryLineInsideTheWidth) {
  const FontAtlas* atlas = font_.atlas(16);
  ASSERT_TRUE(atlas);
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"one two three", 1000, {"one two three"}},
      {"one two three", font_.lineWidth(*atlas, "one two") + 1, {"one two", "three"}},
      {"a\nb", 1000, {"a", "b"}},
      {"abcdefgh", font_.lineWidth(*atlas, "abcd") + 1, {"abcd", "efgh"}},
  };
  // The second case also shows that the space at a break is dropped, the fourth that a word too
  // long for the width is split inside.
  for (const Case& c : cases) {
    std::vector<std::string> got;
    font_.breakLines(*atlas, c.text, c.width, [&](std::string_view line, float w) {
      got.emplace_back(line);
      EXPECT_LE(w, c.width) << c.text;
    });
    EXPECT_EQ(got, c.lines) << c.text;
  }
}

}  // namespace
}  // namespace render
