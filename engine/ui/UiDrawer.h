#pragma once
// Draws the user interface of the loaded scenes through the drawing interface, over whatever is on
// the surface already (the world). Controls come from UiElementList (the engine's list of the frame
// while it draws, else a list built for this draw), in its order: top-level
// canvases by sorting order, a parent before its children, later siblings on top.
//
// Per control, its Image first: a rectangle of its colour, or the ShapeSprite its `sprite` names
// (a sprite that cannot be loaded is reported once and drawn as the rectangle), tinted by a Button
// that targets it (the button's normal colour while it takes clicks, its disabled colour
// otherwise), cut to its fill amount when filled (a radial fill of a round sprite is a slice of
// its circle). Then its Text, one line per '\n',
// aligned in the rectangle; font sizes scale with the layout. Every colour's alpha is multiplied by
// the control's combined canvas-group alpha. Disabled Image and Text components are not drawn.
// Buffers are kept between frames. Main thread only.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

#include "engine/math/Vector.h"
#include "engine/render/DrawSurface.h"
#include "engine/ui/UiElementList.h"
#include "engine/ui/UiScaler.h"

namespace engine {

class Image;
class ShapeSprite;
class Text;

class UiDrawer {
 public:
  static constexpr float kLineSpacing = 1.15f;  // a line's height as a multiple of the font size
  static constexpr float kRadialRayGap = 1.5f;  // pixels between the spokes of a radial fill at its rim

  // `scaler` maps reference units to the surface's pixels (its window size should be the surface's).
  void Draw(IDrawSurface& surface, const UiScaler& scaler);
  // With a scaler for the surface's own size.
  void Draw(IDrawSurface& surface);

  // A reference rectangle (origin bottom-left, y up) in surface pixels (origin top-left, y down).
  [[nodiscard]] static Rect ReferenceToSurfacePixels(const Rect& reference, const UiScaler& scaler);

 private:
  void DrawImage(IDrawSurface& surface, const Image& image, const Rect& reference, const UiScaler& scaler,
                 float alpha);
  // `round`: the sector of the rectangle's inscribed circle instead of the rectangle's.
  void DrawRadial(IDrawSurface& surface, const Rect& pixels, float degrees, bool clockwise, bool round,
                  Color color);
  void DrawLabel(IDrawSurface& surface, const Text& text, const Rect& pixels, float scale, float alpha);
  [[nodiscard]] Color TintOf(const Image* image) const;
  // The sprite an image names, loaded once per name; null for none or one that cannot be loaded.
  [[nodiscard]] const ShapeSprite* SpriteOf(const Image& image);

  struct SpriteEntry {
    std::string name;
    Ref<ShapeSprite> sprite;  // empty: the name did not load (reported once)
  };

  UiElementList _elements;                             // for draws outside the engine's frame
  std::vector<std::pair<const Image*, Color>> _tints;  // images targeted by buttons
  std::vector<Vector2> _points;
  std::vector<SpriteEntry> _sprites;
};

}  // namespace engine
