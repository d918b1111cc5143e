#pragma once
// An orthographic camera looking down the z axis at the x-y plane (world y up), and the mapping it
// makes between world and screen. Screen coordinates are pixels from the top-left corner, y down.
// The camera's rotation is not used.
#include "engine/core/Component.h"
#include "engine/data/FieldsFwd.h"
#include "engine/math/Vector.h"

namespace engine {

// The world-to-screen mapping of one view. orthographicSize is half the visible height in world
// units; the visible width follows from the screen's aspect ratio.
struct OrthographicView {
  static constexpr Vector2 kReferenceResolution{1080, 1920};  // portrait, the layout's design size

  Vector2 center;  // world point at the screen's centre
  float orthographicSize = 5;
  Vector2 screenSize = kReferenceResolution;

  [[nodiscard]] float PixelsPerUnit() const;
  // Screen pixels per reference pixel: sizes given at the reference resolution scale by this.
  [[nodiscard]] float ReferenceScale() const { return screenSize.y / kReferenceResolution.y; }
  [[nodiscard]] Vector2 WorldToScreen(Vector3 world) const;
  [[nodiscard]] Vector3 ScreenToWorld(Vector2 screen) const;  // z = 0
};

class Camera final : public Behaviour {
 public:
  float orthographicSize = 5;
  Color backgroundColor{0.1f, 0.1f, 0.12f, 1};

  // The first enabled camera on an active object of the loaded scenes, or null.
  [[nodiscard]] static Camera* main();

  // This camera's mapping onto a screen of `screenSize` pixels.
  [[nodiscard]] OrthographicView View(Vector2 screenSize = OrthographicView::kReferenceResolution) const;

  static void DescribeFields(Fields<Camera>& f);
};

}  // namespace engine
