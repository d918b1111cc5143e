#pragma once
// What a level is to the progression logic.
#include <cstdint>
#include <string_view>

#include "engine/data/EnumValueCount.h"
#include "framework/core/EnumName.h"

namespace Vantro::Keldra::Common::LevelManagement::Levels {

enum class LevelType : int32_t {
  Normal = 0,
  Tutorial = 1,  // skipped once the whole list was completed; never a random pick
  Bonus = 2,     // played like Normal
};

}  // namespace Vantro::Keldra::Common::LevelManagement::Levels

namespace Vantro::Keldra::Common::Core {

template <>
struct EnumName<LevelManagement::Levels::LevelType> {
  static constexpr std::string_view Of(LevelManagement::Levels::LevelType value) {
    switch (value) {
      case LevelManagement::Levels::LevelType::Normal:
        return "Normal";
      case LevelManagement::Levels::LevelType::Tutorial:
        return "Tutorial";
      case LevelManagement::Levels::LevelType::Bonus:
        return "Bonus";
    }
    return {};
  }
};

}  // namespace Vantro::Keldra::Common::Core

template <>
struct engine::EnumValueCount<Vantro::Keldra::Common::LevelManagement::Levels::LevelType>
    : std::integral_constant<int, 3> {};
