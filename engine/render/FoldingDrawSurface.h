#pragma once
// A surface that keeps a frame's calls and draws them onto a target when the frame ends, so that a
// translucent rectangle over the whole target (a dimmed backdrop behind a panel or an ad, a fade)
// costs no pass over its pixels.
//
// Why it works: blending one colour t at opacity a is, per channel, the affine map
// f(x) = x (1 - a) + t a, and over an opaque pixel an affine map commutes with source-over:
// f(s α + d (1 - α)) = f(s) α + f(d) (1 - α). So over a target that is opaque everywhere, drawing
// every call before the rectangle in colours mapped by f (alphas unchanged) leaves what drawing the
// rectangle would, and the rectangle is left out. Stacked rectangles compose their maps. The result
// matches drawing them up to rounding: at most kFoldSteps per channel (the software rasteriser's
// 8-bit steps; the rectangle's opacity and colour are taken at the precision it blends them in).
//
// When a rectangle is folded:
// - the target is known to be opaque where it lies, that is everywhere: after an opaque Clear, or
//   after opaque rectangles across the whole width that cover every row whole (a gradient
//   backdrop in bands). A translucent Clear makes it unknown again. Elsewhere it is drawn as it came.
// - it contains the whole target, its alpha is above 0 and below 1.
// - the frame's rectangles are those of the last frame (colours equal), or no bulb is drawn under
//   them, or it is the surface's first frame. A target may keep a bulb's picture per colour (the
//   software rasteriser does), so a rectangle whose colour changes every frame (a fade) would make
//   every bulb's picture anew each frame, costing more than the blend it saves; such a frame draws
//   its rectangles as they came. A first frame has no pictures of an earlier one to lose (a
//   screenshot).
//
// Calls between BeginFrame and EndFrame are kept (buffers are reused from frame to frame); the
// target (not owned) must live until EndFrame. Outside a frame the surface is 0 x 0 and draws
// nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/DrawSurface.h"

namespace engine {

class FoldingDrawSurface final : public IDrawSurface {
 public:
  static constexpr int kFoldSteps = 2;  // the most a folded channel may differ from a drawn one

  // Starts keeping calls for `target`; a frame still open is dropped.
  void BeginFrame(IDrawSurface& target);
  // Draws the kept calls onto the target, the folded rectangles left out, and ends the frame.
  void EndFrame();
  // How many rectangles the last ended frame folded and how many it could have but drew.
  [[nodiscard]] int FoldedLastFrame() const { return _folded; }
  [[nodiscard]] int DrawnLastFrame() const { return _unfolded; }

  [[nodiscard]] Vector2 Size() const override;
  void Clear(Color color) override;
  void FillRect(const Rect& rect, Color color) override;
  void FillCircle(Vector2 center, float radius, Color color) override;
  void StrokePolyline(std::span<const Vector2> points, float width, Color color, bool closed) override;
  void DrawText(std::string_view text, Vector2 position, float size, Color color, TextAlign align) override;
  void FillRoundedRect(const Rect& rect, float radius, Color top, Color bottom) override;
  void StrokeCircle(Vector2 center, float radius, float width, Color color) override;
  void StrokeTube(std::span<const Vector2> points, float width, const TubeShade& shade, bool closed) override;
  void FillBulb(Vector2 center, float radius, Color rim, Color body, Color glint) override;

 private:
  enum class Kind : uint8_t {
    Clear,
    FillRect,
    FillCircle,
    StrokePolyline,
    DrawText,
    FillRoundedRect,
    StrokeCircle,
    StrokeTube,
    FillBulb
  };
  struct Call {
    Kind kind = Kind::Clear;
    bool closed = false;
    bool dimmer = false;  // a translucent FillRect over the whole target, opaque under it
    TextAlign align = TextAlign::Left;
    Color colors[3];  // the call's colours in its parameters' order
    Rect rect;
    Vector2 at;  // centre, text anchor
    float radius = 0, width = 0, size = 0;
    uint32_t from = 0, count = 0;  // the call's points in _points, or its text in _text
  };
  Call& Keep(Kind kind);
  // Notes what an opaque rectangle over whole rows does to the rows known opaque.
  void CoverRows(const Rect& rect);
  // Maps the colours of the calls before each rectangle to fold, in place.
  void Fold();
  void Replay(const Call& call);

  IDrawSurface* _target = nullptr;
  Vector2 _size;
  std::vector<Call> _calls;
  std::vector<Vector2> _points;
  std::string _text;
  int _opaqueRows = 0;  // rows 0.._opaqueRows-1 are known opaque on the target
  std::vector<Color> _dimmers, _lastDimmers;
  bool _ended = false;  // a frame was ended before
  int _folded = 0, _unfolded = 0;
};

}  // namespace engine
