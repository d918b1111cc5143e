#include "framework/singletons/RegisterSingletonTypes.h"

#include "engine/data/EngineTypes.h"
#include "engine/data/TypeRegistry.h"
#include "framework/singletons/DestroyOnInit.h"
#include "framework/singletons/GlobalComponentSurrogate.h"
#include "framework/singletons/InitActionComponent.h"
#include "framework/singletons/SceneComponentSurrogate.h"

namespace Vantro::Keldra::Common {

void RegisterSingletonTypes() {
  using namespace Utility;
  engine::RegisterEngineTypes();  // the bases below must be known first
  // The singleton bases are templates and store nothing: each class registers over MonoBehaviour.
  engine::TypeRegistry::Register<GlobalComponentSurrogate, engine::MonoBehaviour>("GlobalComponentSurrogate");
  engine::TypeRegistry::Register<SceneComponentSurrogate, engine::MonoBehaviour>("SceneComponentSurrogate");
  engine::TypeRegistry::Register<InitActionComponent, engine::MonoBehaviour>("InitActionComponent");
  engine::TypeRegistry::Register<DestroyOnInit, InitActionComponent>("DestroyOnInit");
}

}  // namespace Vantro::Keldra::Common
