/*
 * Paints the interface's elements in list order onto a drawing surface. Draw takes the engine's
 * shared element list or refreshes its own, then walks it twice: first to collect the tint each
 * enabled button gives its target image, then to draw each live object's image and, over it, its
 * text. The tints must be complete before the second walk, since a button may come later in the
 * list than its target. Rectangles stay in reference units until ReferenceToSurfacePixels converts
 * them.
 */
#include "engine/ui/UiDrawer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ShapeSprite.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The first enabled, live component of type T on `object`.
template <typename T>
const T* EnabledOn(const GameObject* object) {
  for (const auto& c : object->Components())
    if (c->IsAlive())
      if (auto* t = dynamic_cast<const T*>(c.get()); t && t->enabled()) return t;
  return nullptr;
}

}  // namespace

Rect UiDrawer::ReferenceToSurfacePixels(const Rect& reference, const UiScaler& scaler) {
  Rect r = scaler.ReferenceToScreen(reference);
  // The scaler's y runs up from the bottom edge, the surface's down from the top. In a window 720
  // high, a rectangle at y 100 with height 50 gets its top at 720 - 150 = 570.
  r.y = static_cast<float>(scaler.WindowHeight()) - (r.y + r.height);
  return r;
}

void UiDrawer::Draw(IDrawSurface& surface) {
  Vector2 size = surface.Size();
  Draw(surface, UiScaler(static_cast<int>(size.x), static_cast<int>(size.y)));
}

void UiDrawer::Draw(IDrawSurface& surface, const UiScaler& scaler) {
  // The engine's list of this frame when it draws; drawing at any other time builds its own.
  const UiElementList* shared = UiElementList::ForDrawing();
  if (!shared) _elements.Refresh();
  const UiElementList& list = shared ? *shared : _elements;
  // The tints hold plain pointers to images, so they are rebuilt for each draw and not relied on
  // after it.
  _tints.clear();
  for (const UiElement& e : list.Elements())
    if (const Button* button = EnabledOn<Button>(e.object))
      if (const Image* target = button->TargetImage()) _tints.emplace_back(target, button->CurrentTint());

  for (const UiElement& e : list.Elements()) {
    if (!e.object->IsAlive()) continue;
    const float alpha = e.group.alpha;
    if (const Image* image = EnabledOn<Image>(e.object))
      DrawImage(surface, *image, e.referenceRect, scaler, alpha);
    if (const Text* text = EnabledOn<Text>(e.object))
      DrawLabel(surface, *text, ReferenceToSurfacePixels(e.referenceRect, scaler), scaler.Scale(), alpha);
  }
}

Color UiDrawer::TintOf(const Image* image) const {
  Color tint = Color::White();
  // The loop does not stop at a match, so when several buttons share a target the last one in list
  // order wins. An image without a button keeps white, which changes nothing when multiplied.
  for (const auto& [target, color] : _tints)
    if (target == image) tint = color;
  return tint;
}

const ShapeSprite* UiDrawer::SpriteOf(const Image& image) {
  const std::string& name = image.sprite();
  if (name.empty()) return nullptr;
  for (const SpriteEntry& e : _sprites)
    if (e.name == name) return e.sprite.Get();
  // The entry is added before the load, so a name that fails stays in the list without a sprite:
  // it is warned about once and not looked up again.
  SpriteEntry& entry = _sprites.emplace_back();
  entry.name = name;
  try {
    if (ShapeSprite* sprite = Resources::Load<ShapeSprite>(name))
      entry.sprite = Ref<ShapeSprite>(sprite);
    else
      Log::WarningF("UiDrawer: no ShapeSprite named '{}' (the Image on '{}'); drawing a plain rectangle",
                    name, image.gameObject()->Name());
  } catch (const std::exception& e) {
    Log::WarningF(
        "UiDrawer: the sprite '{}' (the Image on '{}') cannot be loaded ({}); drawing a plain rectangle",
        name, image.gameObject()->Name(), e.what());
  }
  return entry.sprite.Get();
}

void UiDrawer::DrawImage(IDrawSurface& surface, const Image& image, const Rect& reference,
                         const UiScaler& scaler, float alpha) {
  const Color tint = TintOf(&image);
  Color color = Multiply(image.color(), tint);
  color.a *= alpha;
  // An image that would be invisible stops here, before its sprite is looked up or loaded.
  if (color.a <= 0) return;
  const ShapeSprite* sprite = SpriteOf(image);
  const bool radial = image.type() == ImageType::Filled && image.fillMethod() == FillMethod::Radial360;
  // The sprite gets the image's colour, the tint and the alpha separately, because its outline and
  // ring take the tint but not the image's colour. A partly filled sprite is drawn anew in the
  // part that is left, not clipped, so its corners and outline are measured from that smaller
  // rectangle.
  if (sprite && !radial) {
    const Rect filled = image.FilledRect(reference);
    if (filled.width > 0 && filled.height > 0)
      sprite->Draw(surface, ReferenceToSurfacePixels(filled, scaler), image.color(), tint, alpha);
    return;
  }
  if (image.type() == ImageType::Filled && image.fillMethod() == FillMethod::Radial360) {
    // A round sprite makes the sector a slice of its inscribed circle.
    const bool round = sprite && sprite->cornerRadius >= 0.5f;
    const float degrees = image.FillDegrees();
    const Rect pixels = ReferenceToSurfacePixels(reference, scaler);
    // A full sector is drawn as one plain shape, without spokes; a sector of zero degrees draws
    // nothing.
    if (degrees >= 360.0f && round)
      surface.FillCircle({pixels.x + pixels.width * 0.5f, pixels.y + pixels.height * 0.5f},
                         std::min(pixels.width, pixels.height) * 0.5f, color);
    else if (degrees >= 360.0f)
      surface.FillRect(pixels, color);
    else if (degrees > 0)
      DrawRadial(surface, pixels, degrees, image.fillClockwise(), round, color);
    return;
  }
  const Rect filled = image.FilledRect(reference);
  if (filled.width <= 0 || filled.height <= 0) return;
  surface.FillRect(ReferenceToSurfacePixels(filled, scaler), color);
}

// A sector of the rectangle from the top, as one polyline of spokes from the centre to the edge,
// close enough together that their round ends merge into a filled area.
void UiDrawer::DrawRadial(IDrawSurface& surface, const Rect& pixels, float degrees, bool clockwise,
                          bool round, Color color) {
  float hw = pixels.width * 0.5f, hh = pixels.height * 0.5f;
  if (round) hw = hh = std::min(hw, hh);
  // Needs more than one pixel each way; the negated form also stops a NaN size.
  if (!(hw > 0.5f && hh > 0.5f)) return;
  const Vector2 center{pixels.x + hw, pixels.y + hh};
  const float reach = std::sqrt(hw * hw + hh * hh);
  const float sweep = degrees * kPi / 180.0f;
  // The count comes from the arc length at the farthest corner, so spokes there are at most
  // kRadialRayGap apart until the cap of 2048. Step and width are derived from the count, so at
  // the cap the spokes grow wider and still cover the gaps. The minimum of 1 keeps the division
  // below valid.
  const int spokes = std::clamp(static_cast<int>(std::ceil(sweep * reach / kRadialRayGap)), 1, 2048);
  const float step = sweep / static_cast<float>(spokes);
  const float width = reach * step + 1.0f;  // wide enough that the gaps between spokes are fully covered
  const float side = clockwise ? 1.0f : -1.0f;

  auto rim = [&](int i) {
    const float angle = step * static_cast<float>(i);
    // Angle 0 points up, as y runs down, and `side` mirrors x for the other direction. The length
    // is the nearer crossing with a side or a top or bottom edge. For 100 by 60 at 90 degrees the
    // side is 50 away; the y part is almost zero, so it uses `reach`, about 58, in place of a huge
    // quotient.
    const Vector2 dir{side * std::sin(angle), -std::cos(angle)};
    float t = round ? hw
                    : std::min(std::abs(dir.x) > 1e-6f ? hw / std::abs(dir.x) : reach,
                               std::abs(dir.y) > 1e-6f ? hh / std::abs(dir.y) : reach);
    t = std::max(0.0f, t - width * 0.5f);  // the spoke's round end stays inside the rectangle
    return center + dir * t;
  };
  // centre, rim 0, rim 1, centre, rim 2, rim 3, ...: every rim point on a spoke from the centre.
  _points.clear();
  // There is one rim point more than there are steps, so both edges of the sector get a spoke.
  // Three steps give centre, 0, 1, centre, 2, 3, centre; with two steps the check on i + 1 keeps
  // the last pair from running past the sweep.
  for (int i = 0; i <= spokes; i += 2) {
    _points.push_back(center);
    _points.push_back(rim(i));
    if (i + 1 <= spokes) _points.push_back(rim(i + 1));
  }
  _points.push_back(center);
  surface.StrokePolyline(_points, width, color, false);
}

void UiDrawer::DrawLabel(IDrawSurface& surface, const Text& text, const Rect& pixels, float scale,
                         float alpha) {
  const std::string& content = text.text();
  if (content.empty()) return;
  Color color = text.color();
  color.a *= alpha;
  if (color.a <= 0) return;
  const float size = static_cast<float>(text.fontSize()) * scale;
  const float lineHeight = size * kLineSpacing;
  // A trailing newline counts as one more, empty line, which moves middle and lower text up.
  const auto lines = static_cast<float>(std::count(content.begin(), content.end(), '\n') + 1);

  const auto alignment = static_cast<int>(text.alignment());
  // MiddleRight, 5, gives column 2 and row 1.
  const int column = alignment % 3, row = alignment / 3;  // left/centre/right, upper/middle/lower
  float x = pixels.x;
  TextAlign align = TextAlign::Left;
  if (column == 1) {
    x += pixels.width * 0.5f;
    align = TextAlign::Center;
  } else if (column == 2) {
    x += pixels.width;
    align = TextAlign::Right;
  }
  const float block = lines * lineHeight;
  // Text taller than its rectangle is not cut: a block of 60 in a height of 40 starts 10 pixels
  // above it when centred and 20 above when aligned to the bottom.
  float top = pixels.y;
  if (row == 1)
    top += (pixels.height - block) * 0.5f;
  else if (row == 2)
    top += pixels.height - block;

  std::string_view rest = content;
  for (float line = 0;; ++line) {
    // Without a further newline `end` is npos and substr takes all that is left, so the last line
    // is drawn before the loop breaks.
    const size_t end = rest.find('\n');
    std::string_view piece = rest.substr(0, end);
    // Text with "\r\n" line ends would otherwise pass the '\r' on to be drawn.
    if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    if (!piece.empty()) surface.DrawText(piece, {x, top + (line + 0.5f) * lineHeight}, size, color, align);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
}

}  // namespace engine
