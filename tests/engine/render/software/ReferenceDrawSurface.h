#pragma once
// The software rasteriser as it was before its blending went to integers and its shapes to
// cheaper edges: every channel computed in floats, pixel by pixel. The equivalence test draws the
// same shapes through both and allows one step per channel; nothing else uses it. Rounded
// rectangles are drawn pixel by pixel, each at its own coverage.
#include <cstdint>
#include <vector>

#include "engine/render/DrawSurface.h"
#include "engine/render/software/BitmapFont.h"
#include "engine/render/software/RgbaImage.h"
#include "engine/render/software/TextRasteriser.h"

namespace engine::reference {

class ReferenceDrawSurface final : public IDrawSurface {
 public:
  // Sides below 1 pixel count as 1.
  ReferenceDrawSurface(int width, int height);

  // New size; the picture becomes transparent black.
  void Resize(int width, int height);
  // Text comes from `rasteriser` (not owned; it must outlive its use here), or from the built-in
  // bitmap font when null or when it fails on a text.
  void SetTextRasteriser(ITextRasteriser* rasteriser) { _text = rasteriser; }

  [[nodiscard]] const RgbaImage& Picture() const { return _picture; }

  [[nodiscard]] Vector2 Size() const override;
  void Clear(Color color) override;
  void FillRect(const Rect& rect, Color color) override;
  void FillCircle(Vector2 center, float radius, Color color) override;
  void StrokePolyline(std::span<const Vector2> points, float width, Color color, bool closed) override;
  void DrawText(std::string_view text, Vector2 position, float size, Color color, TextAlign align) override;
  void FillRoundedRect(const Rect& rect, float radius, Color top, Color bottom) override;
  void StrokeCircle(Vector2 center, float radius, float width, Color color) override;
  void StrokeTube(std::span<const Vector2> points, float width, const TubeShade& shade, bool closed) override;

  // A tube's pixels keep their squared distance from its centre line as a fraction of its squared
  // reach (half width plus half a pixel) in kSquaredSteps steps: no root per segment and pixel.
  static constexpr float kSquaredSteps = 65534.0f;

 private:
  // Blends `color` at `coverage` (0..1) of its alpha over pixel (x, y), which must be inside.
  void Blend(int x, int y, const Color& color, float coverage);
  // Adds one capsule (a segment with round ends) to the polyline mask.
  void MaskCapsule(Vector2 a, Vector2 b, float radius);
  void CompositeMask(const Color& color);
  // Pixels xa..xb-1 of row y, all covered by `coverage` of `color`.
  void FillSpan(int y, int xa, int xb, const Color& color, float coverage);
  // Lowers the tube distances of the pixels near one segment.
  void DistanceCapsule(Vector2 a, Vector2 b, float radius);
  // A tube's measured pixels: what its distances were, kept while the same tube is drawn at the
  // same size (a track's tube does not move), so a frame measures a tube only once.
  struct TubePixels {
    std::vector<Vector2> points;
    float width = 0;
    bool closed = false;
    std::vector<uint32_t> index;  // pixel y * width + x, in row then column order
    std::vector<uint16_t> steps;  // the squared distance in kSquaredSteps, below kSquaredSteps
    uint64_t lastUse = 0;
  };
  // The kept measure of this tube, measured now if it is not kept yet.
  const TubePixels& MeasureTube(std::span<const Vector2> points, float width, bool closed);
  void CompositeTube(const TubePixels& tube, float radius, const TubeShade& shade);

  static constexpr size_t kKeptTubes = 8;  // the least recently drawn goes first
  std::vector<TubePixels> _tubes;
  uint64_t _tubeUses = 0;

  RgbaImage _picture;
  std::vector<uint8_t> _mask;  // polyline coverage, width * height, zero outside a polyline call
  std::vector<int> _rowMin;    // per row, the masked columns (min > max: none)
  std::vector<int> _rowMax;
  int _maskTop = 0, _maskBottom = -1;  // the rows a polyline call touched (top > bottom: none)
  std::vector<uint16_t> _distance;  // squared tube distances, 0xFFFF outside a tube call; made on first use
  TextMask _textMask;
  BitmapFont _builtinFont;
  ITextRasteriser* _text = nullptr;
};

}  // namespace engine::reference
