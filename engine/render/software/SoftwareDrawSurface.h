#pragma once
// The drawing interface rasterised on the CPU into an RGBA picture: what headless screenshots and
// the desktop window show, pixel for pixel.
//
// Pixel (x, y) covers the square [x, x+1] x [y, y+1]; shapes are anti-aliased by their coverage of
// that square (approximated by the distance of its centre for round shapes). A polyline is one
// shape: where its segments overlap, a translucent colour is blended once. Non-finite coordinates,
// sizes or widths draw nothing. Buffers are kept between frames.
#include <cstdint>
#include <vector>

#include "engine/render/DrawSurface.h"
#include "engine/render/software/BitmapFont.h"
#include "engine/render/software/RgbaImage.h"
#include "engine/render/software/TextRasteriser.h"

namespace engine {

class SoftwareDrawSurface final : public IDrawSurface {
 public:
  // Sides below 1 pixel count as 1.
  SoftwareDrawSurface(int width, int height);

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
  // Adds one capsule (a segment with round ends) to the polyline mask.
  void MaskCapsule(Vector2 a, Vector2 b, float radius);
  void CompositeMask(const Color& color);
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
    // What the pixels come to in `shade`, kept while the tube is drawn in it: the wholly covered
    // opaque pixels as runs of consecutive pixels with their colours, copied whole; the others,
    // blended each time over what is under them.
    struct Run {
      uint32_t at, count, from;  // picture pixels at..at+count-1 take colours[from..]
    };
    bool composed = false;
    TubeShade shade{};
    std::vector<Run> runs;
    std::vector<Rgba8> colours;
    std::vector<uint32_t> blended;  // positions in index and steps
  };
  // The kept measure of this tube, measured now if it is not kept yet.
  TubePixels& MeasureTube(std::span<const Vector2> points, float width, bool closed);
  void CompositeTube(TubePixels& tube, float radius, const TubeShade& shade);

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

}  // namespace engine
