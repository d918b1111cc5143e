#pragma once
// The user-interface state of one run, held by the engine's context (engine/EngineContext.h): the
// presses in flight, the current dispatcher and the frame's element list that the drawer draws and
// the router hit-tests. Engine-internal.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/math/Vector.h"
#include "engine/ui/UiElementList.h"

namespace engine {

class Button;
class EventSystem;
class GameObject;
class IDrawSurface;
class PointerArea;

struct UiPress {
  bool active = false;
  Ref<GameObject> handler;
  Ref<PointerArea> area;  // set when the press went to an area
  Ref<Button> button;     // set when the press may become a click
  Vector2 pressPosition{};
  Vector2 lastPosition{};
};

struct UiState {
  std::array<UiPress, Input::kPointerIdCount> presses;  // by pointer id
  UiElementList elements;        // the frame's list (UiElementList::LastDrawn); keeps its buffers
  int64_t elementsDrawnAt = -1;  // Time::FrameCount() when the engine built it to draw; -1: never
  bool elementsCurrent = false;  // built to draw, and no frame's logic has run since
  UiElementList routed;          // built by the router when there is no drawn frame
  // A checked reference: reads as empty once the dispatcher is destroyed.
  Ref<EventSystem> eventSystem;
  // ScreenReserve (UiSafeArea.h): each owner's height reserved at the bottom of the screen.
  std::vector<std::pair<Ref<Object>, float>> bottomReserves;
  // The immediate-mode interface (ImmediateGui.h): where labels draw while OnGUI runs, and whether
  // a label outside OnGUI was reported already (once a run).
  IDrawSurface* guiSurface = nullptr;
  bool guiOutsideReported = false;
};

}  // namespace engine
