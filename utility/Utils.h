#pragma once
// The framework's general static helpers, reached as `Utils::X`: type names for messages,
// exactly-one resource loading and level naming come from the framework core (FrameworkUtils);
// amount formatting and random values from GeneralUtils.
#include "framework/core/FrameworkUtils.h"
#include "utility/GeneralUtils.h"

namespace Vantro::Keldra::Common::Utility {

class Utils : public Core::FrameworkUtils, public GeneralUtils {};

}  // namespace Vantro::Keldra::Common::Utility
