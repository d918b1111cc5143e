#include "engine/core/TypeName.h"

#include <cctype>

namespace engine {
namespace {

bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string StripKeywords(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    bool atWordStart = i == 0 || !IsIdentChar(s[i - 1]);
    if (atWordStart && s.substr(i, 6) == "class ") {
      i += 6;
    } else if (atWordStart && s.substr(i, 7) == "struct ") {
      i += 7;
    } else {
      out += s[i++];
    }
  }
  return out;
}

// Tidies separators: exactly one blank after each comma, none before '>'.
std::string TidySeparators(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == ' ' && (i + 1 < s.size() && (s[i + 1] == '>' || s[i + 1] == ','))) continue;
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
    if (c == ',') {
      out += ' ';
      while (i + 1 < s.size() && s[i + 1] == ' ') ++i;
    }
  }
  return out;
}

}  // namespace

std::string FullTypeName(std::string_view spelled) { return TidySeparators(StripKeywords(spelled)); }

std::string ShortenTypeName(std::string_view fullName) {
  std::string tidy = FullTypeName(fullName);
  // Anonymous namespaces are spelled "{anonymous}::" (GCC) or "(anonymous namespace)::" (Clang).
  for (std::string_view anon : {std::string_view("{anonymous}::"), std::string_view("(anonymous namespace)::")})
    for (size_t at = tidy.find(anon); at != std::string::npos; at = tidy.find(anon)) tidy.erase(at, anon.size());
  std::string out;
  out.reserve(tidy.size());
  // Walk identifiers; when one is followed by "::", drop it and the separator.
  size_t i = 0;
  while (i < tidy.size()) {
    if (IsIdentChar(tidy[i])) {
      size_t j = i;
      while (j < tidy.size() && IsIdentChar(tidy[j])) ++j;
      if (tidy.compare(j, 2, "::") == 0) {
        i = j + 2;
        continue;
      }
      out.append(tidy, i, j - i);
      i = j;
    } else if (tidy.compare(i, 2, "::") == 0) {
      i += 2;  // a leading global qualifier
    } else {
      out += tidy[i++];
    }
  }
  return out;
}

}  // namespace engine
