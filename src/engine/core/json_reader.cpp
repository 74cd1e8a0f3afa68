// JSON text straight into values, in one pass without recursion. Scene files are large
// (a hunting scene is most of a megabyte) and are read while the player waits; a general
// JSON library spent longer tokenising them than building the values. The grammar is
// strict RFC 8259: UTF-8 checked, surrogate pairs joined, a repeated key keeps the last
// value, an integer outside the signed 64-bit range becomes a double, a number beyond the
// doubles is an error. A leading UTF-8 byte-order mark is skipped. Arrays and objects nest
// at most kMaxJsonDepth deep: the reader itself would go deeper, but copying, comparing,
// writing and destroying a value walk it recursively, and a hostile file must not be able
// to overflow the stack.
#include "engine/core/json_reader.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace engine {
namespace {

const char* const kTooDeep = "arrays and objects nested deeper than 512 levels";

class Reader {
 public:
  explicit Reader(std::string_view text) : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {
    if (end_ - p_ >= 3 && static_cast<unsigned char>(p_[0]) == 0xEF &&
        static_cast<unsigned char>(p_[1]) == 0xBB && static_cast<unsigned char>(p_[2]) == 0xBF)
      p_ += 3;
  }

  bool read(Value& root, std::string& error);
  bool failed() const { return !error_.empty(); }

 private:
  bool fail(const char* what) {
    if (error_.empty()) {
      int line = 1, column = 1;
      for (const char* c = begin_; c < p_ && c < end_; ++c) {
        if (*c == '\n') {
          ++line;
          column = 1;
        } else {
          ++column;
        }
      }
      error_ = "syntax error at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
    }
    return false;
  }
  void skipSpace() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }
  bool literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
      return fail("invalid literal");
    p_ += word.size();
    return true;
  }
  bool string(std::string& out);
  // Makes `slot` an array or object and opens it; true when it closes at once.
  bool opensEmpty(Value& slot, bool array) {
    if (open_.size() >= kMaxJsonDepth) return fail(kTooDeep);
    ++p_;
    if (array) {
      slot.array();
    } else {
      slot.object();
    }
    open_.push_back(&slot);
    skipSpace();
    if (p_ == end_ || *p_ != (array ? ']' : '}')) return false;
    ++p_;
    open_.pop_back();
    return true;
  }
  // A member's name and its colon, into key_.
  bool memberName() {
    if (p_ == end_ || *p_ != '"') return fail("expected a member name");
    if (!string(key_)) return false;
    skipSpace();
    if (p_ == end_ || *p_ != ':') return fail("expected ':' after a member name");
    ++p_;
    return true;
  }
  bool unicodeEscape(std::string& out);
  bool hex4(unsigned& out);
  bool utf8(std::string& out);
  bool number(Value& out);
  Value& next(Value& root);

  const char* begin_;
  const char* p_;
  const char* end_;
  std::vector<Value*> open_;  // arrays and objects being filled, innermost last
  std::string key_;           // the member name the next value goes under
  std::string error_;
};

Value& Reader::next(Value& root) {
  if (open_.empty()) return root;
  Value& parent = *open_.back();
  if (parent.isArray()) return parent.array().emplace_back();
  return parent.object().insert_or_assign(std::move(key_), Value()).first->second;
}

bool Reader::hex4(unsigned& out) {
  if (end_ - p_ < 4) return fail("incomplete \\u escape");
  out = 0;
  for (int i = 0; i < 4; ++i, ++p_) {
    const char c = *p_;
    out <<= 4;
    if (c >= '0' && c <= '9') {
      out |= static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      out |= static_cast<unsigned>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
      out |= static_cast<unsigned>(c - 'A' + 10);
    } else {
      return fail("\\u must be followed by four hex digits");
    }
  }
  return true;
}

bool Reader::unicodeEscape(std::string& out) {
  unsigned cp = 0;
  if (!hex4(cp)) return false;
  if (cp >= 0xDC00 && cp <= 0xDFFF) return fail("a low surrogate without a high one");
  if (cp >= 0xD800 && cp <= 0xDBFF) {
    unsigned low = 0;
    if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return fail("a high surrogate without a low one");
    p_ += 2;
    if (!hex4(low)) return false;
    if (low < 0xDC00 || low > 0xDFFF) return fail("a high surrogate without a low one");
    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
  }
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return true;
}

// One well-formed UTF-8 sequence (no overlongs, no surrogates, nothing past U+10FFFF).
bool Reader::utf8(std::string& out) {
  const auto byte = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
  const unsigned char lead = byte(0);
  int length = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return fail("invalid UTF-8 in a string");
  }
  if (end_ - p_ < length) return fail("invalid UTF-8 in a string");
  if (byte(1) < lo || byte(1) > hi) return fail("invalid UTF-8 in a string");
  for (int i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return fail("invalid UTF-8 in a string");
  out.append(p_, static_cast<std::size_t>(length));
  p_ += length;
  return true;
}

bool Reader::string(std::string& out) {
  ++p_;  // the opening quote
  out.clear();
  for (;;) {
    const char* run = p_;
    while (p_ < end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20 &&
           static_cast<unsigned char>(*p_) < 0x80)
      ++p_;
    out.append(run, static_cast<std::size_t>(p_ - run));
    if (p_ == end_) return fail("unterminated string");
    const auto c = static_cast<unsigned char>(*p_);
    if (c == '"') {
      ++p_;
      return true;
    }
    if (c < 0x20) return fail("control character in a string");
    if (c >= 0x80) {
      if (!utf8(out)) return false;
      continue;
    }
    ++p_;  // the backslash
    if (p_ == end_) return fail("unterminated string");
    const char e = *p_++;
    switch (e) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u':
        if (!unicodeEscape(out)) return false;
        break;
      default:
        --p_;
        return fail("invalid escape in a string");
    }
  }
}

bool Reader::number(Value& out) {
  const char* start = p_;
  const auto digit = [&] { return p_ < end_ && *p_ >= '0' && *p_ <= '9'; };
  if (*p_ == '-') ++p_;
  if (!digit()) return fail("invalid number");
  if (*p_ == '0') {
    ++p_;
  } else {
    while (digit()) ++p_;
  }
  bool integer = true;
  if (p_ < end_ && *p_ == '.') {
    integer = false;
    ++p_;
    if (!digit()) return fail("invalid number: a digit must follow the point");
    while (digit()) ++p_;
  }
  if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
    integer = false;
    ++p_;
    if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
    if (!digit()) return fail("invalid number: a digit must follow the exponent");
    while (digit()) ++p_;
  }
  if (integer) {
    std::int64_t i = 0;
    if (std::from_chars(start, p_, i).ec == std::errc()) {
      out = Value(i);
      return true;
    }
  }
  double d = 0;
  const auto [end, ec] = std::from_chars(start, p_, d);
  if (ec == std::errc() && end == p_) {
    out = Value(d);
    return true;
  }
  // Out of range: strtod tells an underflow (a tiny number, read as about zero) from an
  // overflow (an error).
  const std::string token(start, p_);
  d = std::strtod(token.c_str(), nullptr);
  if (!std::isfinite(d)) {
    p_ = start;
    return fail("number overflow");
  }
  out = Value(d);
  return true;
}

bool Reader::read(Value& root, std::string& error) {
  bool ok = [&] {
    for (;;) {
      // A value.
      skipSpace();
      if (p_ == end_) return fail("unexpected end of input; expected a value");
      Value& slot = next(root);
      switch (*p_) {
        case '{':
          if (opensEmpty(slot, false)) break;
          if (failed() || !memberName()) return false;
          continue;
        case '[':
          if (opensEmpty(slot, true)) break;
          if (failed()) return false;
          continue;
        case '"': {
          std::string s;
          if (!string(s)) return false;
          slot = Value(std::move(s));
          break;
        }
        case 't':
          if (!literal("true")) return false;
          slot = Value(true);
          break;
        case 'f':
          if (!literal("false")) return false;
          slot = Value(false);
          break;
        case 'n':
          if (!literal("null")) return false;
          slot = Value();
          break;
        default:
          if (*p_ != '-' && (*p_ < '0' || *p_ > '9')) return fail("unexpected character; expected a value");
          if (!number(slot)) return false;
          break;
      }
      // After a value: close what ends here, then a comma means another value.
      for (;;) {
        skipSpace();
        if (open_.empty()) {
          if (p_ != end_) return fail("unexpected text after the value");
          return true;
        }
        if (p_ == end_) return fail("unexpected end of input");
        const bool inArray = open_.back()->isArray();
        if (*p_ == (inArray ? ']' : '}')) {
          ++p_;
          open_.pop_back();
          continue;
        }
        if (*p_ != ',') return fail(inArray ? "expected ',' or ']'" : "expected ',' or '}'");
        ++p_;
        if (!inArray) {
          skipSpace();
          if (!memberName()) return false;
        }
        break;
      }
    }
  }();
  if (!ok) error = error_;
  return ok;
}

}  // namespace

bool readJson(std::string_view text, Value& out, std::string& error) {
  Reader reader(text);
  out = Value();
  return reader.read(out, error);
}

}  // namespace engine
