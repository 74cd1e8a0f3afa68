// The content hash is standard XXH3-64: its values match any xxHash implementation, so a
// cache key or a checksum in a file can be checked by hand.
#include "engine/core/content_hash.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using engine::contentHash;

TEST(ContentHash, IsStandardXxh3) {
  EXPECT_EQ(contentHash(std::string_view{}), 0x2D06800538D394C2ull);  // XXH3_64bits("", 0)
}

TEST(ContentHash, TextBytesAndRangesAgree) {
  const std::string_view text = "ForestEnv01";
  EXPECT_EQ(contentHash(text), contentHash(std::as_bytes(std::span(text.data(), text.size()))));
  const std::vector<int> values = {1, 2, 3};
  const std::array<int, 3> same = {1, 2, 3};
  EXPECT_EQ(engine::hashRange(values), engine::hashRange(same));
  EXPECT_NE(engine::hashRange(values), engine::hashRange(std::vector<int>{1, 2, 4}));
}

TEST(ContentHash, SeedAndOrderMatter) {
  EXPECT_NE(contentHash("clip", 0), contentHash("clip", 1));
  const auto a = contentHash("a"), b = contentHash("b");
  EXPECT_NE(engine::hashCombine(a, b), engine::hashCombine(b, a));
  EXPECT_EQ(engine::hashCombine(a, b), engine::hashCombine(a, b));
}
