#pragma once
// A ripple where a press lands on its area: a ring that grows from startRadius to endRadius
// (reference units, easing out) and fades over `duration` seconds of unscaled time. It is a
// PointerArea, so it sees every press its object takes, whatever else handles the press there (a
// Button beside it still clicks). At most kMaxRipples run at once; a press beyond that replaces
// the oldest. DrawPointerRipples draws every running ripple of the loaded scenes.
#include <array>
#include <cstddef>

#include "engine/data/FieldsFwd.h"
#include "engine/math/Vector.h"
#include "engine/render/DrawSurface.h"
#include "engine/ui/PointerArea.h"

namespace engine {

class UiScaler;

class PointerRipple final : public PointerArea {
 public:
  static constexpr size_t kMaxRipples = 16;

  Color color{1, 1, 1, 0.6f};
  float startRadius = 20;
  float endRadius = 140;
  float width = 14;  // the ring's width at the start; it thins to half as it grows
  float duration = 0.45f;

  struct Ripple {
    Vector2 center;  // reference units, origin bottom-left, y up
    float age = 0;
  };

  void OnPointerDown(const PointerEventData& eventData) override;
  void Update() override;

  // Starts a ripple at a point in reference units.
  void Spawn(Vector2 referencePoint);
  [[nodiscard]] size_t Count() const { return _count; }
  [[nodiscard]] const Ripple& At(size_t i) const { return _ripples[i]; }
  // Draws this area's ripples.
  void Draw(IDrawSurface& surface, const UiScaler& scaler) const;

  static void DescribeFields(Fields<PointerRipple>& f);

 private:
  std::array<Ripple, kMaxRipples> _ripples{};
  size_t _count = 0;
};

// Every running ripple of the active areas of the loaded scenes, in scene order.
void DrawPointerRipples(IDrawSurface& surface, const UiScaler& scaler);

}  // namespace engine
