#pragma once
// The moment at which an init action runs. Stored as its integer value.
#include <cstdint>

#include "engine/data/EnumValueCount.h"

namespace Vantro::Keldra::Common::Utility {

enum class ComponentInitEventType : int32_t {
  Awake = 0,     // when the component is created
  OnEnable = 1,  // every time the component becomes enabled
  Start = 2,     // when the component is first started, before its first frame update
};

}  // namespace Vantro::Keldra::Common::Utility

template <>
struct engine::EnumValueCount<Vantro::Keldra::Common::Utility::ComponentInitEventType>
    : std::integral_constant<int, 3> {};
