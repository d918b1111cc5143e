#include "engine/data/QuickJson.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace engine {
namespace {

// Deeper documents are left to the general parser, which keeps its own stack.
constexpr int kMaxDepth = 256;

// What a byte is to the scanning loops, one look-up each instead of a chain of comparisons: the
// files are indented, and most of their bytes are spaces or plain text in strings.
constexpr uint8_t kSpace = 1;  // between tokens: space, tab, line feed, carriage return
constexpr uint8_t kPlain = 2;  // taken as it is in a string: printable ASCII but '"' and '\\'

constexpr std::array<uint8_t, 256> MakeClasses() {
  std::array<uint8_t, 256> classes{};
  for (int c = 0x20; c < 0x80; ++c)
    if (c != '"' && c != '\\') classes[static_cast<size_t>(c)] = kPlain;
  for (char c : {' ', '\t', '\n', '\r'}) classes[static_cast<unsigned char>(c)] |= kSpace;
  return classes;
}
constexpr std::array<uint8_t, 256> kClasses = MakeClasses();

class Reader {
 public:
  explicit Reader(std::string_view text)
      : _at(reinterpret_cast<const unsigned char*>(text.data())), _end(_at + text.size()) {}

  bool Document(Json& out) {
    SkipSpace();
    if (!Value(out, 0)) return false;
    SkipSpace();
    return _at == _end;
  }

 private:
  const unsigned char* _at;
  const unsigned char* _end;

  void SkipSpace() {
    while (_at != _end && (kClasses[*_at] & kSpace)) ++_at;
  }

  bool Literal(std::string_view word) {
    if (static_cast<size_t>(_end - _at) < word.size()) return false;
    if (std::string_view(reinterpret_cast<const char*>(_at), word.size()) != word) return false;
    _at += word.size();
    return true;
  }

  bool Value(Json& out, int depth) {
    if (_at == _end) return false;
    switch (*_at) {
      case '{':
        return Object(out, depth + 1);
      case '[':
        return Array(out, depth + 1);
      case '"': {
        std::string s;
        if (!String(s)) return false;
        out = std::move(s);
        return true;
      }
      case 't':
        if (!Literal("true")) return false;
        out = true;
        return true;
      case 'f':
        if (!Literal("false")) return false;
        out = false;
        return true;
      case 'n':
        if (!Literal("null")) return false;
        out = nullptr;
        return true;
      default:
        return Number(out);
    }
  }

  bool Object(Json& out, int depth) {
    if (depth > kMaxDepth) return false;
    ++_at;  // '{'
    out = Json::object();
    SkipSpace();
    if (_at != _end && *_at == '}') {
      ++_at;
      return true;
    }
    std::string key;
    for (;;) {
      SkipSpace();
      if (_at == _end || *_at != '"') return false;
      key.clear();
      if (!String(key)) return false;
      SkipSpace();
      if (_at == _end || *_at != ':') return false;
      ++_at;
      SkipSpace();
      // A repeated key keeps its last value, as the general parser does.
      Json& slot = out[key];
      if (!Value(slot, depth)) return false;
      SkipSpace();
      if (_at == _end) return false;
      if (*_at == ',') {
        ++_at;
        continue;
      }
      if (*_at != '}') return false;
      ++_at;
      return true;
    }
  }

  bool Array(Json& out, int depth) {
    if (depth > kMaxDepth) return false;
    ++_at;  // '['
    out = Json::array();
    SkipSpace();
    if (_at != _end && *_at == ']') {
      ++_at;
      return true;
    }
    for (;;) {
      SkipSpace();
      out.push_back(Json());
      if (!Value(out.back(), depth)) return false;
      SkipSpace();
      if (_at == _end) return false;
      if (*_at == ',') {
        ++_at;
        continue;
      }
      if (*_at != ']') return false;
      ++_at;
      return true;
    }
  }

  static bool Continuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

  // One UTF-8 sequence starting at a byte of 0x80 or more, in the ranges RFC 3629 allows (no
  // overlong forms, no surrogates, nothing past U+10FFFF), as the general parser checks them.
  bool Utf8Sequence() {
    const unsigned char lead = *_at;
    const size_t left = static_cast<size_t>(_end - _at);
    unsigned char low = 0x80, high = 0xBF;
    size_t length;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (left < length) return false;
    if (_at[1] < low || _at[1] > high) return false;
    for (size_t i = 2; i < length; ++i)
      if (!Continuation(_at[i])) return false;
    _at += length;
    return true;
  }

  bool String(std::string& out) {
    ++_at;  // '"'
    for (;;) {
      const unsigned char* run = _at;
      while (_at != _end && (kClasses[*_at] & kPlain)) ++_at;
      out.append(reinterpret_cast<const char*>(run), static_cast<size_t>(_at - run));
      if (_at == _end) return false;
      const unsigned char c = *_at;
      if (c == '"') {
        ++_at;
        return true;
      }
      if (c < 0x20) return false;  // a control character must be escaped
      if (c >= 0x80) {
        const unsigned char* start = _at;
        if (!Utf8Sequence()) return false;
        out.append(reinterpret_cast<const char*>(start), static_cast<size_t>(_at - start));
        continue;
      }
      // A backslash. \u escapes (and their surrogate pairs) are left to the general parser.
      if (++_at == _end) return false;
      char plain;
      switch (*_at) {
        case '"':
          plain = '"';
          break;
        case '\\':
          plain = '\\';
          break;
        case '/':
          plain = '/';
          break;
        case 'b':
          plain = '\b';
          break;
        case 'f':
          plain = '\f';
          break;
        case 'n':
          plain = '\n';
          break;
        case 'r':
          plain = '\r';
          break;
        case 't':
          plain = '\t';
          break;
        default:
          return false;
      }
      out.push_back(plain);
      ++_at;
    }
  }

  static bool Digit(unsigned char c) { return c >= '0' && c <= '9'; }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?: a whole number is signed when negative and
  // unsigned otherwise, anything with a fraction or an exponent a double; one out of range (which
  // the general parser reads as a double, or refuses) is left to it.
  bool Number(Json& out) {
    const unsigned char* start = _at;
    const bool negative = *_at == '-';
    if (negative) ++_at;
    if (_at == _end || !Digit(*_at)) return false;
    if (*_at == '0') {
      ++_at;
    } else {
      while (_at != _end && Digit(*_at)) ++_at;
    }
    bool whole = true;
    if (_at != _end && *_at == '.') {
      whole = false;
      ++_at;
      if (_at == _end || !Digit(*_at)) return false;
      while (_at != _end && Digit(*_at)) ++_at;
    }
    if (_at != _end && (*_at == 'e' || *_at == 'E')) {
      whole = false;
      ++_at;
      if (_at != _end && (*_at == '+' || *_at == '-')) ++_at;
      if (_at == _end || !Digit(*_at)) return false;
      while (_at != _end && Digit(*_at)) ++_at;
    }
    const char* first = reinterpret_cast<const char*>(start);
    const char* last = reinterpret_cast<const char*>(_at);
    if (whole) {
      if (negative) {
        int64_t v = 0;
        auto [end, error] = std::from_chars(first, last, v);
        if (error != std::errc() || end != last) return false;
        out = v;
      } else {
        uint64_t v = 0;
        auto [end, error] = std::from_chars(first, last, v);
        if (error != std::errc() || end != last) return false;
        out = v;
      }
      return true;
    }
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    // Correctly rounded, as the C library's strtod that the general parser calls is, so the same
    // double; a value out of range is left to it.
    double v = 0;
    auto [end, error] = std::from_chars(first, last, v);
    if (error != std::errc() || end != last || !std::isfinite(v)) return false;
    out = v;
    return true;
#else
    // strtod, as the general parser reads doubles; a long token is left to it.
    char buffer[64];
    const size_t length = static_cast<size_t>(last - first);
    if (length >= sizeof buffer) return false;
    std::copy(first, last, buffer);
    buffer[length] = '\0';
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(buffer, &end);
    if (errno != 0 || end != buffer + length || !std::isfinite(v)) return false;
    out = v;
    return true;
#endif
  }
};

}  // namespace

std::optional<Json> QuickParseJson(std::string_view text) {
  Json out;
  Reader reader(text);
  if (!reader.Document(out)) return std::nullopt;
  return out;
}

}  // namespace engine
