#pragma once
// The level loader's two configuration choices.
#include <cstdint>
#include <string_view>

#include "engine/data/EnumValueCount.h"
#include "framework/core/EnumName.h"

namespace Vantro::Keldra::Common::LevelManagement::Loaders {

// How the next level is picked once the last level of the database has been completed once.
enum class LevelLoadMethodAfterCompletion : int32_t { Linear = 0, Randomized = 1 };

// Whether the player-facing level number starts afresh each run or continues the stored progression.
enum class VirtualLevelIndexPersistence : int32_t { Volatile = 0, Persistent = 1 };

}  // namespace Vantro::Keldra::Common::LevelManagement::Loaders

namespace Vantro::Keldra::Common::Core {

template <>
struct EnumName<LevelManagement::Loaders::LevelLoadMethodAfterCompletion> {
  static constexpr std::string_view Of(LevelManagement::Loaders::LevelLoadMethodAfterCompletion value) {
    switch (value) {
      case LevelManagement::Loaders::LevelLoadMethodAfterCompletion::Linear:
        return "Linear";
      case LevelManagement::Loaders::LevelLoadMethodAfterCompletion::Randomized:
        return "Randomized";
    }
    return {};
  }
};

template <>
struct EnumName<LevelManagement::Loaders::VirtualLevelIndexPersistence> {
  static constexpr std::string_view Of(LevelManagement::Loaders::VirtualLevelIndexPersistence value) {
    switch (value) {
      case LevelManagement::Loaders::VirtualLevelIndexPersistence::Volatile:
        return "Volatile";
      case LevelManagement::Loaders::VirtualLevelIndexPersistence::Persistent:
        return "Persistent";
    }
    return {};
  }
};

}  // namespace Vantro::Keldra::Common::Core

template <>
struct engine::EnumValueCount<
    Vantro::Keldra::Common::LevelManagement::Loaders::LevelLoadMethodAfterCompletion>
    : std::integral_constant<int, 2> {};
template <>
struct engine::EnumValueCount<Vantro::Keldra::Common::LevelManagement::Loaders::VirtualLevelIndexPersistence>
    : std::integral_constant<int, 2> {};
