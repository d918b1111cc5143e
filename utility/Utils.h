#pragma once
// The framework's general static helpers, reached as `Utils::X`: type names for messages,
// exactly-one resource loading and level naming come from the framework core (FrameworkUtils).
#include "framework/core/FrameworkUtils.h"

namespace Vantro::Keldra::Common::Utility {

class Utils : public Core::FrameworkUtils {};

}  // namespace Vantro::Keldra::Common::Utility
