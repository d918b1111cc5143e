/*
 * Destroys the object that carries this component, at the moment the base class picks, after a
 * warning that names it.
 */
#include "framework/singletons/DestroyOnInit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"

namespace Vantro::Keldra::Common::Utility {

void DestroyOnInit::PerformAction() {
  engine::GameObject* target = gameObject();
  if (immediate) {
    // Logged first because the name is read from target, which must not be used after
    // DestroyImmediate.
    engine::Log::Warning("DestroyOnInit: calling DestroyImmediate on " + target->Name() + " gameObject.");
    engine::DestroyImmediate(target);  // destroys this component too: nothing of it is touched after
  } else {
    engine::Log::Warning("DestroyOnInit: calling Destroy on " + target->Name() + " gameObject.");
    engine::Destroy(target);
  }
}

void DestroyOnInit::DescribeFields(engine::Fields<DestroyOnInit>& f) {
  f.Add("immediate", &DestroyOnInit::immediate);
}

}  // namespace Vantro::Keldra::Common::Utility
