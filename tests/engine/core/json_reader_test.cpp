// The reader against a general JSON library as the judge: the same texts accepted, the
// same values read (types included: dump() writes 1 and 1.0 apart), the same refused.
#include "engine/core/json_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

using engine::Value;

namespace {

// What the library makes of `text`: its compact dump (keys sorted), or nullopt.
std::optional<std::string> judged(std::string_view text) {
  try {
    return nlohmann::json::parse(text.begin(), text.end()).dump();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<std::string> read(std::string_view text) {
  Value v;
  std::string error;
  if (!engine::readJson(text, v, error)) return std::nullopt;
  return v.dump();
}

}  // namespace

TEST(JsonReader, ReadsAndRefusesWhatTheJudgeDoes) {
  const char* cases[] = {
      // values and nesting
      "0", "-0", "12", "-7", "1.5", "-0.0", "1e3", "1E-2", "2.5e+8", "true", "false", "null",
      R"("text")", "[]", "{}", "[[], {}, [[1]], {\"a\": {\"b\": []}}]",
      " \t\r\n{ \"a\" : 1 , \"b\" : [ 1 , 2 ] } \n",
      R"({"k": 1, "k": 2})",  // the last one wins
      // integers at and past 64 bits
      "9223372036854775807", "-9223372036854775808", "-9223372036854775809",
      "18446744073709551616", "123456789012345678901234567890", "1e-400", "4.9e-324",
      // strings: escapes, UTF-8, surrogate pairs
      R"("a\"b\\c\/d\b\f\n\r\t")", R"("\u0041\u00e9\u20ac")", R"("\ud83d\ude00")",
      "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"", "\xEF\xBB\xBF[1]",
      // refused
      "", " ", "[", "]", "{", "[1,]", "[,1]", "{\"a\":1,}", "{\"a\" 1}", "{a:1}", "[1 2]",
      "01", "-01", "1.", ".5", "-", "+1", "1e", "1e+", "0x10", "NaN", "Infinity", "tru", "nul",
      "\"open", "\"a\\x\"", "\"\\u12\"", "\"\\ud800\"", "\"\\udc00\"", "\"\\ud800\\u0041\"",
      "\"tab\there\"", "\"\xC0\xAF\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "\"\xE2\x82\"",
      "\"\x80\"", "[1] x", "{} {}", "1e400", "-1e400", "[\"\\u0000\"]",
  };
  for (const char* text : cases) {
    EXPECT_EQ(read(text), judged(text)) << "text: " << text;
  }
}

// Copying, comparing, writing and destroying a value recurse, so the reader bounds the
// nesting: at the limit a document reads as the judge reads it, one deeper is refused.
TEST(JsonReader, NestingIsBoundedAtTheLimit) {
  const auto nested = [](std::size_t depth, char open, char close, const char* inner) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += open == '{' ? "{\"k\":" : "[";
    text += inner;
    for (std::size_t i = 0; i < depth; ++i) text += close;
    return text;
  };
  for (const char open : {'[', '{'}) {
    const char close = open == '[' ? ']' : '}';
    const std::string atLimit = nested(engine::kMaxJsonDepth, open, close, "1");
    EXPECT_EQ(read(atLimit), judged(atLimit));
    Value v;
    std::string error;
    EXPECT_FALSE(engine::readJson(nested(engine::kMaxJsonDepth + 1, open, close, "1"), v, error));
    EXPECT_NE(error.find("nested deeper than 512"), std::string::npos) << error;
    EXPECT_FALSE(engine::readJson(nested(400000, open, close, "1"), v, error));
  }
  EXPECT_FALSE(read(std::string(400000, '[')));  // unclosed, still refused cleanly
}

TEST(JsonReader, IntegersBeyondTheSignedRangeReadAsDoubles) {
  Value v;
  std::string error;
  for (const char* text : {"9223372036854775808", "18446744073709551615"}) {
    ASSERT_TRUE(engine::readJson(text, v, error)) << text;
    EXPECT_FALSE(v.isInt()) << text;
    EXPECT_GT(v.asDouble(), 9.2e18) << text;
    EXPECT_EQ(v.asInt(), std::numeric_limits<std::int64_t>::max()) << text;
  }
  ASSERT_TRUE(engine::readJson("-9223372036854775808", v, error));
  EXPECT_TRUE(v.isInt());
  EXPECT_EQ(v.asInt(), std::numeric_limits<std::int64_t>::min());
}

// \u escapes at each boundary of UTF-8's sequence lengths.
TEST(JsonReader, UnicodeEscapesAtTheUtf8Boundaries) {
  const struct {
    const char* escape;
    const char* utf8;
  } cases[] = {{"\\u007F", "\x7F"},         {"\\u0080", "\xC2\x80"},         {"\\u07FF", "\xDF\xBF"},
               {"\\u0800", "\xE0\xA0\x80"}, {"\\uFFFF", "\xEF\xBF\xBF"},     {"\\ud800\\udc00", "\xF0\x90\x80\x80"},
               {"\\udbff\\udfff", "\xF4\x8F\xBF\xBF"}};
  for (const auto& c : cases) {
    const std::string text = std::string("\"") + c.escape + "\"";
    Value v;
    std::string error;
    ASSERT_TRUE(engine::readJson(text, v, error)) << text << ": " << error;
    EXPECT_EQ(v.asString(), c.utf8) << text;
    EXPECT_EQ(read(text), judged(text)) << text;
  }
}

TEST(JsonReader, ErrorsSayWhereTheTextWentWrong) {
  Value v;
  std::string error;
  EXPECT_FALSE(engine::readJson("{\n  \"a\": [1,\n   2,,\n]}", v, error));
  EXPECT_NE(error.find("line 3, column 6"), std::string::npos) << error;
}

TEST(JsonReader, EveryAssetFileReadsAsTheJudgeReadsIt) {
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(WS_ASSET_DIR)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(read(text.str()), judged(text.str())) << entry.path();
    ++files;
  }
  EXPECT_GT(files, 5u);
}
