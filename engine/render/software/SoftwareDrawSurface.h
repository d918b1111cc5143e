#pragma once
// The drawing interface rasterised on the CPU into an RGBA picture: what headless screenshots and
// the desktop window show, pixel for pixel.
//
// Pixel (x, y) covers the square [x, x+1] x [y, y+1]; shapes are anti-aliased by their coverage of
// that square (approximated by the distance of its centre for round shapes). A polyline is one
// shape: where its segments overlap, a translucent colour is blended once. Non-finite coordinates,
// sizes or widths draw nothing. Buffers are kept between frames.
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawSurface.h"
#include "engine/render/software/BitmapFont.h"
#include "engine/render/software/RgbaImage.h"
#include "engine/render/software/TextRasteriser.h"

namespace engine {

// One row of a kept bulb picture (SoftwareDrawSurface's own; here for the blending loop to see).
struct KeptBulbSpan {
  int16_t from = 0, count = 0;        // columns from the picture's left
  int16_t runFrom = 0, runCount = 0;  // the copied run among them (none after the first pass)
  uint32_t at = 0;                    // the blended pixels' channels in pattern and keep
  uint32_t runAt = 0;                 // the run's pixels in run
};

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
  // Drawn from a kept picture of the bulb at its centre rounded to the nearest 1/kBulbGrid pixel;
  // pixels wholly inside or outside each disc come out exactly as the three discs would leave them.
  void FillBulb(Vector2 center, float radius, Color rim, Color body, Color glint) override;

  static constexpr int kBulbGrid = 4;  // sub-pixel positions per axis a bulb's picture is kept for
  // Bulbs wider than this are drawn disc by disc (a zoomed camera); they are few and large.
  static constexpr float kMaxKeptBulbRadius = 64.0f;
  static constexpr size_t kKeptBulbBytes = size_t{4} << 20;  // the least recently drawn goes first
  // What the kept bulb pictures take now.
  [[nodiscard]] size_t KeptBulbBytes() const { return _bulbBytes; }

  // A tube's pixels keep their squared distance from its centre line as a fraction of its squared
  // reach (half width plus half a pixel) in kSquaredSteps steps: no root per segment and pixel.
  static constexpr float kSquaredSteps = 65534.0f;

 private:
  // Adds one capsule (a segment with round ends) to the polyline mask.
  void MaskCapsule(Vector2 a, Vector2 b, float radius);
  // FillCircle over the rows rowFrom..rowTo-1 only.
  void FillCircleRows(Vector2 center, float radius, Color color, int rowFrom, int rowTo);
  void BulbRows(Vector2 center, float radius, const std::array<Color, 3>& colours, int rowFrom, int rowTo);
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

  // A bulb at one radius, in three colours, at one sub-pixel position, as what it does to an opaque
  // pixel: each channel becomes (pattern + pixel * keep) >> 8, in up to three passes (a pixel under
  // several translucent edges takes one blend per disc, as the discs would give it). Pixels whose
  // colour does not depend on what is under them are copied whole, a run per row.
  struct BulbKey {
    std::array<uint32_t, 14> words;  // the radius, the three colours, the sub-pixel position
    bool operator==(const BulbKey&) const = default;
  };
  struct BulbKeyHash {
    size_t operator()(const BulbKey& key) const;
  };
  struct BulbSprite {
    using Span = KeptBulbSpan;
    int side = 0;  // the picture is side x side pixels, the bulb's centre near the middle
    int passes = 0;
    std::vector<Span> spans;              // passes x side, row by row
    std::vector<uint16_t> pattern, keep;  // four per blended pixel, left of the run then right of it
    std::vector<Rgba8> run;
    uint64_t lastUse = 0;
    [[nodiscard]] size_t Bytes() const {
      return spans.size() * sizeof(Span) + (pattern.size() + keep.size()) * sizeof(uint16_t) +
             run.size() * sizeof(Rgba8);
    }
  };
  const BulbSprite& KeptBulb(const BulbKey& key, float radius, const std::array<Color, 3>& colours,
                             Vector2 localCenter);
  std::unordered_map<BulbKey, BulbSprite, BulbKeyHash> _bulbs;
  size_t _bulbBytes = 0;
  uint64_t _bulbUses = 0;
  std::vector<int> _bulbRowsLeft;  // rows of a bulb over pixels that are not opaque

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
