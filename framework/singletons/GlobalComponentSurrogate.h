#pragma once
// An empty global singleton that hosts timed routines for code without a component of its own.
// Its routines outlive scene changes.
#include "framework/singletons/GlobalSingleton.h"

namespace Vantro::Keldra::Common::Utility {

class GlobalComponentSurrogate : public GlobalSingleton<GlobalComponentSurrogate> {};

}  // namespace Vantro::Keldra::Common::Utility
