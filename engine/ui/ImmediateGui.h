#pragma once
// The immediate-mode interface: a behaviour that overrides OnGUI draws with these calls there, each
// time a front-end draws the interface (ImmediateGuiDrawer, once per drawn frame, over the user
// interface and under the engine's notices). Nothing is kept between draws: what OnGUI does not
// draw again is gone. Coordinates are the surface's pixels, from the top-left corner, y down.
//
// The GUI calls draw only inside OnGUI, while a drawer draws; anywhere else they draw nothing and the
// first such call is logged as an error. Main thread only.
#include <string_view>

#include "engine/math/Vector.h"
#include "engine/render/DrawSurface.h"

namespace engine {

struct GUIStyle {
  float fontSize = 0;  // pixels; 0: the skin's default size
  Color textColor{0.9f, 0.9f, 0.9f, 1};
  TextAlign alignment = TextAlign::Left;  // across the rectangle; lines start at its top
};

struct GUISkin {
  static constexpr float kDefaultFontSize = 14;
  GUIStyle label;
};

class GUI {
 public:
  // The skin every call without a style uses; copy a style from it to change a size or a colour.
  [[nodiscard]] static const GUISkin& skin();
  // `text` in `position`, one line per '\n', the first at the rectangle's top; not clipped.
  static void Label(const Rect& position, std::string_view text);
  static void Label(const Rect& position, std::string_view text, const GUIStyle& style);
};

class ImmediateGuiDrawer {
 public:
  // Runs OnGUI of the current engine's behaviours (Engine::RunOnGui), drawing onto `surface`.
  void Draw(IDrawSurface& surface);
};

}  // namespace engine
