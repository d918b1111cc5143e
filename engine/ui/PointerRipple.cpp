/*
 * Keeps the running rings in a fixed array, oldest first. A press adds one, Update ages them and
 * drops the finished, and Draw turns each age into a radius, a line width and an opacity.
 * Positions stay in reference units until drawing, so the scaler given to Draw decides where they
 * land.
 */
#include "engine/ui/PointerRipple.h"

#include <algorithm>
#include <cmath>

#include "engine/data/TypeRegistry.h"
#include "engine/scene/Find.h"
#include "engine/time/Time.h"
#include "engine/ui/UiScaler.h"

namespace engine {

void PointerRipple::OnPointerDown(const PointerEventData& eventData) {
  Spawn(UiScaler::FromScreen().ScreenToReference(eventData.position));
  PointerArea::OnPointerDown(eventData);
}

void PointerRipple::Spawn(Vector2 referencePoint) {
  if (!std::isfinite(referencePoint.x) || !std::isfinite(referencePoint.y)) return;
  if (_count == kMaxRipples) {  // the oldest gives way
    // New ripples go in at the end and Update keeps their order, so index 0 is the oldest.
    std::move(_ripples.begin() + 1, _ripples.end(), _ripples.begin());
    --_count;
  }
  _ripples[_count++] = {referencePoint, 0};
}

void PointerRipple::Update() {
  const float dt = Time::UnscaledDeltaTime();
  size_t kept = 0;
  // Packs the survivors to the front in place; `kept` never passes `i`, so no unread ripple is
  // overwritten.
  for (size_t i = 0; i < _count; ++i) {
    Ripple r = _ripples[i];
    r.age += dt > 0 ? dt : 0;
    if (r.age < duration) _ripples[kept++] = r;
  }
  _count = kept;
}

void PointerRipple::Draw(IDrawSurface& surface, const UiScaler& scaler) const {
  // Written as a negation so that a NaN duration stops here too, before it divides the age.
  if (!(duration > 0) || color.a <= 0) return;
  const float scale = scaler.Scale();
  for (size_t i = 0; i < _count; ++i) {
    const float progress = std::clamp(_ripples[i].age / duration, 0.0f, 1.0f);
    // Fast at first, then slowing: at half its time a ring has 0.75 of its growth, so one going
    // from 20 to 140 stands at 110.
    const float eased = 1 - (1 - progress) * (1 - progress);
    const Vector2 at = scaler.ReferenceToScreen(_ripples[i].center);
    const Vector2 centre{at.x, static_cast<float>(scaler.WindowHeight()) - at.y};
    const float radius = (startRadius + (endRadius - startRadius) * eased) * scale;
    Color c = color;
    c.a *= 1 - progress;
    surface.StrokeCircle(centre, radius, width * scale * (1 - 0.5f * eased), c);
  }
}

void PointerRipple::DescribeFields(Fields<PointerRipple>& f) {
  f.Add("color", &PointerRipple::color)
      .Add("startRadius", &PointerRipple::startRadius)
      .Add("endRadius", &PointerRipple::endRadius)
      .Add("width", &PointerRipple::width)
      .Add("duration", &PointerRipple::duration);
}

void DrawPointerRipples(IDrawSurface& surface, const UiScaler& scaler) {
  ForEachLoaded<PointerRipple>(FindInactive::Exclude, [&](PointerRipple* ripples) {
    if (ripples->enabled() && ripples->Count() > 0) ripples->Draw(surface, scaler);
    return true;
  });
}

}  // namespace engine
