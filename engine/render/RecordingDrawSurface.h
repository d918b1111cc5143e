#pragma once
// A surface that draws nothing and keeps every call, for tests and headless checks of what a frame
// would draw. Recorded calls stay until Reset.
#include <string>
#include <vector>

#include "engine/render/DrawSurface.h"

namespace engine {

struct DrawCall {
  enum class Kind {
    Clear,
    FillRect,
    FillCircle,
    StrokePolyline,
    DrawText,
    FillRoundedRect,
    StrokeCircle,
    StrokeTube
  };

  Kind kind = Kind::Clear;
  Color color;                  // FillRoundedRect: the top colour
  Color bottom;                 // FillRoundedRect
  TubeShade shade;              // StrokeTube
  Rect rect;                    // FillRect, FillRoundedRect
  Vector2 position;             // FillCircle and StrokeCircle centre, DrawText anchor
  float radius = 0;             // FillCircle, StrokeCircle, FillRoundedRect's corners
  std::vector<Vector2> points;  // StrokePolyline, StrokeTube
  float width = 0;              // StrokePolyline, StrokeCircle, StrokeTube
  bool closed = false;          // StrokePolyline, StrokeTube
  std::string text;             // DrawText
  float size = 0;               // DrawText
  TextAlign align = TextAlign::Left;
};

class RecordingDrawSurface final : public IDrawSurface {
 public:
  explicit RecordingDrawSurface(Vector2 size = {1080, 1920}) : _size(size) {}

  [[nodiscard]] Vector2 Size() const override { return _size; }
  void Clear(Color color) override;
  void FillRect(const Rect& rect, Color color) override;
  void FillCircle(Vector2 center, float radius, Color color) override;
  void StrokePolyline(std::span<const Vector2> points, float width, Color color, bool closed) override;
  void DrawText(std::string_view text, Vector2 position, float size, Color color, TextAlign align) override;
  void FillRoundedRect(const Rect& rect, float radius, Color top, Color bottom) override;
  void StrokeCircle(Vector2 center, float radius, float width, Color color) override;
  void StrokeTube(std::span<const Vector2> points, float width, const TubeShade& shade, bool closed) override;

  [[nodiscard]] const std::vector<DrawCall>& Calls() const { return _calls; }
  // The recorded calls of one kind, in order.
  [[nodiscard]] std::vector<const DrawCall*> CallsOf(DrawCall::Kind kind) const;
  void Reset() { _calls.clear(); }

 private:
  Vector2 _size;
  std::vector<DrawCall> _calls;
};

}  // namespace engine
