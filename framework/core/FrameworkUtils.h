#pragma once
// The framework core's static helpers: type names for messages, exactly-one resource loading and
// level naming. The utilities' `Utils` (framework/core/FrameworkUtils.h) extends this class, so every operation
// here is also reachable as `Utils::X`; the framework and levels call it here, below the utilities.
#include <string>
#include <string_view>

#include "engine/core/TypeName.h"
#include "engine/data/Resources.h"
#include "framework/core/KeldraCommonException.h"

namespace Vantro::Keldra::Common::Core {

class FrameworkUtils {
 public:
  // The short name of T without namespaces; template arguments formatted the same way and joined
  // by ", " in angle brackets ("EventBus<LevelStartEvent>").
  template <typename T>
  [[nodiscard]] static const std::string& GetFormattedName() {
    return engine::TypeShortName<T>();
  }

  // The one resource of type T stored under `path` across all resource roots. Raises
  // KeldraCommonException when there is none or more than one. The resource store owns the result.
  template <typename T>
  [[nodiscard]] static T& LoadSingleResource(std::string_view path) {
    std::vector<T*> all = engine::Resources::LoadAll<T>(path);
    if (all.empty())
      throw KeldraCommonException(
          "No instances of " + GetFormattedName<T>() +
          " found! Make sure an instance exists under the root of a Resources folder.");
    if (all.size() > 1)
      throw KeldraCommonException(
          "Multiple instances of " + GetFormattedName<T>() +
          " found! Make sure there is only one instance under the roots of all Resources folders combined.");
    return *all.front();
  }

  // "Level_{levelIndex}": the name of a level by its database index.
  [[nodiscard]] static std::string GetLevelName(int levelIndex);
};

}  // namespace Vantro::Keldra::Common::Core
