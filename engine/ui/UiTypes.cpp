/*
 * Enters the interface's component and asset classes in the type registry, each under the name its
 * stored data uses and with the base it is registered over. The engine's own types go in first
 * because the entries here build on them. A class derived from another interface class comes after
 * that class.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/ScriptableObject.h"
#include "engine/data/EngineTypes.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerArea.h"
#include "engine/ui/PointerRipple.h"
#include "engine/ui/ShapeSprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSafeArea.h"

namespace engine {

void RegisterUiTypes() {
  RegisterEngineTypes();  // the bases
  TypeRegistry::Register<UiRect, Component>("UiRect");
  TypeRegistry::Register<Canvas, MonoBehaviour>("Canvas");
  TypeRegistry::Register<CanvasGroup, MonoBehaviour>("CanvasGroup");
  TypeRegistry::Register<Text, MonoBehaviour>("Text");
  TypeRegistry::Register<Image, MonoBehaviour>("Image");
  TypeRegistry::Register<Button, MonoBehaviour>("Button");
  TypeRegistry::Register<EventSystem, MonoBehaviour>("EventSystem");
  TypeRegistry::Register<PointerArea, MonoBehaviour>("PointerArea");
  // The one entry here that is a data asset, not a component, hence the ScriptableObject base.
  TypeRegistry::Register<ShapeSprite, ScriptableObject>("ShapeSprite");
  // This entry and the next name PointerArea as base, which the lines above have already
  // registered.
  TypeRegistry::Register<PointerRipple, PointerArea>("PointerRipple");
  TypeRegistry::Register<Dropdown, PointerArea>("Dropdown");
  TypeRegistry::Register<UiSafeArea, MonoBehaviour>("UiSafeArea");
}

}  // namespace engine
