#pragma once
// An empty scene singleton that hosts timed routines for code without a component of its own.
// Its routines end with its scene.
#include "framework/singletons/SceneSingleton.h"

namespace Vantro::Keldra::Common::Utility {

class SceneComponentSurrogate : public SceneSingleton<SceneComponentSurrogate> {};

}  // namespace Vantro::Keldra::Common::Utility
