/*
 * Runs the header's constexpr name steps at run time, in buffers sized up front and then cut to
 * the length written.
 */
#include "engine/core/TypeName.h"

namespace engine {

std::string FullTypeName(std::string_view spelled) {
  // A comma may grow into two characters, hence the doubled room.
  std::string out(detail::NameRoom(spelled.size()), '\0');
  std::string scratch(out.size(), '\0');
  out.resize(detail::FullTypeNameInto(spelled, out.data(), scratch.data()));
  return out;
}

std::string ShortenTypeName(std::string_view fullName) {
  std::string out(detail::NameRoom(fullName.size()), '\0');
  std::string scratch(out.size(), '\0'), tidy(out.size(), '\0');
  out.resize(detail::ShortenTypeNameInto(fullName, out.data(), scratch.data(), tidy.data()));
  return out;
}

}  // namespace engine
