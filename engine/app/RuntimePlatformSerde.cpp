/*
 * Stores a platform as its name and reads it back by looking that name up, listing the accepted
 * names in its error messages.
 */
#include "engine/app/RuntimePlatformSerde.h"

#include <string>

#include "engine/data/Serde.h"

namespace engine {
namespace {

std::string KnownNames() {
  std::string out;
  // Relies on enumerators that run from 0 without gaps: 0 to 8 give names, then 9 gives "Unknown",
  // which PlatformFromName rejects, and the loop ends.
  for (int i = 0;; ++i) {
    std::string_view name = PlatformName(static_cast<RuntimePlatform>(i));
    if (!PlatformFromName(name)) break;
    if (!out.empty()) out += ", ";
    out += name;
  }
  return out;
}

}  // namespace

void Serde<RuntimePlatform, void>::Read(const Json& j, RuntimePlatform& v, ReadContext& c) {
  if (!j.is_string()) c.Fail(fmt::format("expected a platform name ({})", KnownNames()));
  std::optional<RuntimePlatform> platform = PlatformFromName(j.get<std::string>());
  if (!platform) c.Fail(fmt::format("unknown platform '{}' (known: {})", j.get<std::string>(), KnownNames()));
  v = *platform;
}

Json Serde<RuntimePlatform, void>::Write(const RuntimePlatform& v, WriteContext&) {
  return std::string(PlatformName(v));
}

}  // namespace engine
