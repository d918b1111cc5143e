/*
 * Gives the serializer the rendering classes, each with its base class and the name it is
 * registered under. It has to run before data that names these types is read.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/ScriptableObject.h"
#include "engine/data/EngineTypes.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/BackgroundGradient.h"
#include "engine/render/Camera.h"
#include "engine/render/FloatingNumber.h"
#include "engine/render/FloatingNumberLayer.h"
#include "engine/render/LegacyAnimation.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Spline.h"
#include "engine/render/TrackMesh.h"

namespace engine {

void RegisterRenderTypes() {
  // Goes first because the registrations below name engine classes such as Component and Behaviour
  // as their bases. A new rendering class needs a line here with its direct base.
  RegisterEngineTypes();
  TypeRegistry::Register<Material, ScriptableObject>("Material");
  TypeRegistry::Register<MeshRenderer, Behaviour>("MeshRenderer");
  TypeRegistry::Register<Spline, Component>("Spline");
  TypeRegistry::Register<TrackMesh, Behaviour>("TrackMesh");
  TypeRegistry::Register<FloatingNumber, Behaviour>("FloatingNumber");
  TypeRegistry::Register<FloatingNumberLayer, MonoBehaviour>("FloatingNumberLayer");
  TypeRegistry::Register<LegacyAnimation, MonoBehaviour>("LegacyAnimation");
  TypeRegistry::Register<Camera, Behaviour>("Camera");
  TypeRegistry::Register<BackgroundGradient, Behaviour>("BackgroundGradient");
}

}  // namespace engine
