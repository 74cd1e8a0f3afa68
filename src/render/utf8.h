#pragma once
// UTF-8 decoding for text drawing.
#include <cstddef>
#include <string_view>

namespace render {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point at `pos` and advances `pos` past it. Malformed, overlong and
// surrogate sequences yield U+FFFD and skip one byte, so decoding always progresses.
char32_t decodeUtf8(std::string_view text, std::size_t& pos);

}  // namespace render
