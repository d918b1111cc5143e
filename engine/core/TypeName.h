#pragma once
// Type names for messages: the compiler's spelling of a type, shortened the way the framework's
// messages want it ("EventBus<LevelStartEvent>", not the namespace-qualified form).
//
// The shortening is worked out by the compiler for a named type (kTypeShortName, and texts made
// of such names with ConstantText): a class keeps its type's name in a constant, not in a string
// made while the program starts, which every start paid for every such class.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

namespace detail {
template <typename T>
constexpr std::string_view RawTypeName() {
#if defined(__clang__)
  std::string_view p = __PRETTY_FUNCTION__;
  auto start = p.find("T = ") + 4;
  auto end = p.find_last_of(']');
#elif defined(__GNUC__)
  std::string_view p = __PRETTY_FUNCTION__;
  auto start = p.find("T = ") + 4;
  auto end = p.find_first_of(";]", start);
#else
#error "unsupported compiler"
#endif
  return p.substr(start, end - start);
}

constexpr bool IsIdentChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Each step writes to `out` and returns the length written. The spelling without "class " and
// "struct " (never longer).
constexpr size_t StripKeywords(std::string_view s, char* out) {
  size_t n = 0;
  for (size_t i = 0; i < s.size();) {
    const bool atWordStart = i == 0 || !IsIdentChar(s[i - 1]);
    if (atWordStart && s.substr(i, 6) == "class ") {
      i += 6;
    } else if (atWordStart && s.substr(i, 7) == "struct ") {
      i += 7;
    } else {
      out[n++] = s[i++];
    }
  }
  return n;
}

// Exactly one blank after each comma, none before '>' (at most twice as long).
constexpr size_t TidySeparators(std::string_view s, char* out) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == ' ' && (i + 1 < s.size() && (s[i + 1] == '>' || s[i + 1] == ','))) continue;
    if (c == ' ' && n > 0 && out[n - 1] == ' ') continue;
    out[n++] = c;
    if (c == ',') {
      out[n++] = ' ';
      while (i + 1 < s.size() && s[i + 1] == ' ') ++i;
    }
  }
  return n;
}

// The room each step needs for a spelling of `size` characters.
constexpr size_t NameRoom(size_t size) {
  return 2 * size + 1;
}

// The tidied spelling of `s` into `out` (NameRoom(s.size())), with `scratch` as large.
constexpr size_t FullTypeNameInto(std::string_view s, char* out, char* scratch) {
  return TidySeparators(std::string_view(scratch, StripKeywords(s, scratch)), out);
}

// The short name of `s` into `out`, with two scratch buffers, each NameRoom(s.size()).
constexpr size_t ShortenTypeNameInto(std::string_view s, char* out, char* scratch, char* tidy) {
  size_t size = FullTypeNameInto(s, tidy, scratch);
  // Anonymous namespaces are spelled "{anonymous}::" (GCC) or "(anonymous namespace)::" (Clang).
  for (std::string_view anon :
       {std::string_view("{anonymous}::"), std::string_view("(anonymous namespace)::")})
    for (size_t at = std::string_view(tidy, size).find(anon); at != std::string_view::npos;
         at = std::string_view(tidy, size).find(anon)) {
      for (size_t i = at; i + anon.size() < size; ++i) tidy[i] = tidy[i + anon.size()];
      size -= anon.size();
    }
  const std::string_view t(tidy, size);
  size_t n = 0;
  // Walk identifiers; when one is followed by "::", drop it and the separator.
  size_t i = 0;
  while (i < t.size()) {
    if (IsIdentChar(t[i])) {
      size_t j = i;
      while (j < t.size() && IsIdentChar(t[j])) ++j;
      if (t.substr(j, 2) == "::") {
        i = j + 2;
        continue;
      }
      while (i < j) out[n++] = t[i++];
    } else if (t.substr(i, 2) == "::") {
      i += 2;  // a leading global qualifier
    } else {
      out[n++] = t[i++];
    }
  }
  return n;
}

template <typename T>
constexpr size_t ShortNameSize() {
  constexpr std::string_view raw = RawTypeName<T>();
  std::array<char, NameRoom(raw.size())> out{}, scratch{}, tidy{};
  return ShortenTypeNameInto(raw, out.data(), scratch.data(), tidy.data());
}
}  // namespace detail

// A text fixed at compile time, as a constant holds it: its characters and a view of them.
template <size_t N>
struct ConstantText {
  std::array<char, N + 1> text{};  // ends in '\0'

  [[nodiscard]] constexpr std::string_view View() const { return {text.data(), N}; }
  constexpr operator std::string_view() const { return View(); }  // NOLINT: reads as the text it is
};

// The texts of `parts` one after the other, as a constant.
template <size_t... N>
constexpr ConstantText<(0 + ... + N)> JoinConstantTexts(const ConstantText<N>&... parts) {
  ConstantText<(0 + ... + N)> joined;
  size_t at = 0;
  auto append = [&](std::string_view part) {
    for (char c : part) joined.text[at++] = c;
  };
  (append(parts.View()), ...);
  return joined;
}

// A string literal as a constant text.
template <size_t N>
constexpr ConstantText<N - 1> LiteralText(const char (&literal)[N]) {
  ConstantText<N - 1> text;
  for (size_t i = 0; i + 1 < N; ++i) text.text[i] = literal[i];
  return text;
}

// The short name of T (see TypeShortName) as a constant.
template <typename T>
inline constexpr ConstantText<detail::ShortNameSize<T>()> kTypeShortName = [] {
  constexpr std::string_view raw = detail::RawTypeName<T>();
  std::array<char, detail::NameRoom(raw.size())> out{}, scratch{}, tidy{};
  detail::ShortenTypeNameInto(raw, out.data(), scratch.data(), tidy.data());
  ConstantText<detail::ShortNameSize<T>()> name;
  for (size_t i = 0; i < name.text.size() - 1; ++i) name.text[i] = out[i];
  return name;
}();

// Drops every namespace qualifier of a spelled type, keeping template arguments:
// "a::b::X<c::Y, int>" becomes "X<Y, int>".
std::string ShortenTypeName(std::string_view fullName);

// Normalises a compiler spelling: drops "class "/"struct " and tidies separators to ", ".
std::string FullTypeName(std::string_view spelled);

template <typename T>
const std::string& TypeShortName() {
  static const std::string name(kTypeShortName<T>.View());
  return name;
}

template <typename T>
const std::string& TypeFullName() {
  static const std::string name = FullTypeName(detail::RawTypeName<T>());
  return name;
}

}  // namespace engine
