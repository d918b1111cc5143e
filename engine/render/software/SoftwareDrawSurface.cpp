#include "engine/render/software/SoftwareDrawSurface.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine {
namespace {

bool Finite(float v) {
  return std::isfinite(v);
}
bool Finite(Vector2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

// NaN reads as 0.
float Unit(float v) {
  return v > 0 ? (v < 1 ? v : 1) : 0;
}
uint8_t ToByte(float v) {
  return static_cast<uint8_t>(Unit(v) * 255.0f + 0.5f);
}

// The pixel a colour leaves where it covers fully, when it is opaque.
Rgba8 Solid(const Color& c) {
  return {ToByte(c.r), ToByte(c.g), ToByte(c.b), 255};
}

// A colour made ready for blending once per shape (or row), not once per pixel.
struct Paint {
  explicit Paint(const Color& c)
      : color{Unit(c.r), Unit(c.g), Unit(c.b), Unit(c.a)}, solid(Solid(c)), alpha(Unit(c.a)) {}
  Color color;  // clamped to 0..1
  Rgba8 solid;  // what a full cover leaves where the colour is opaque
  float alpha;
};

// Source over a pixel that is not opaque, both with straight alpha: one division per pixel.
[[gnu::noinline]] void BlendTranslucent(Rgba8& d, const Paint& p, float sa) {
  const float under = static_cast<float>(d.a) * (1.0f / 255.0f) * (1 - sa);
  const float outA = sa + under;
  const float inverse = 1.0f / outA;
  const float toSource = sa * inverse, toDest = under * inverse * (1.0f / 255.0f);
  auto mix = [&](float source, uint8_t dest) {
    return ToByte(source * toSource + static_cast<float>(dest) * toDest);
  };
  d = {mix(p.color.r, d.r), mix(p.color.g, d.g), mix(p.color.b, d.b), ToByte(outA)};
}

// Over an opaque pixel (the usual case: frames start with an opaque clear or backdrop) in 8.8 fixed
// point: `share` 256ths of the source, the rest the pixel's own; the alpha stays 255.
uint32_t ShareOf(float sa) {
  return static_cast<uint32_t>(sa * 256.0f + 0.5f);
}
uint8_t Mix(uint32_t source, uint32_t dest, uint32_t share) {
  return static_cast<uint8_t>((source * share + dest * (256 - share) + 128) >> 8);
}

// `p` at opacity `sa` (its alpha times its coverage) over one pixel.
[[gnu::always_inline]] inline void BlendAt(Rgba8& d, const Paint& p, float sa) {
  if (!(sa > 0)) return;
  if (sa >= 1) {
    d = p.solid;
    return;
  }
  if (d.a != 255) {
    BlendTranslucent(d, p, sa);
    return;
  }
  const uint32_t share = ShareOf(sa);
  d = {Mix(p.solid.r, d.r, share), Mix(p.solid.g, d.g, share), Mix(p.solid.b, d.b, share), 255};
}

// `p` at `coverage` (0..1) of its alpha over one pixel. Inlined: it is the rims' inner loop.
[[gnu::always_inline]] inline void Blend(Rgba8& d, const Paint& p, float coverage) {
  BlendAt(d, p, p.alpha * coverage);
}

// Writes `count` copies of `value` from `first`. Through 32-bit copies the compiler stores whole
// vectors; a fill of the four-byte struct is written a byte at a time.
void FillPixels(Rgba8* first, int count, Rgba8 value) {
  uint32_t word = 0;
  std::memcpy(&word, &value, sizeof word);
  for (int i = 0; i < count; ++i) std::memcpy(static_cast<void*>(first + i), &word, sizeof word);
}

// Where the compiler and the C library support it, the loops below are built twice, for AVX2 and
// for the baseline (SSE2 on x86-64), and each call takes the one the processor runs. The C library
// has read the processor's features before main; the compiler's own clones would make every start
// probe them again, which traps under virtual machines and costs a start tens of microseconds.
// A loop is written once as an always-inlined body, so each twin is vectorised for its own target.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && __has_include(<sys/platform/x86.h>)
#include <sys/platform/x86.h>
#define DIGEST_VECTOR_TWINS 1
#define DIGEST_VECTOR_BODY [[gnu::always_inline]] inline
bool RunsAvx2() {
  static const bool avx2 = CPU_FEATURE_ACTIVE(AVX2);
  return avx2;
}
#else
#define DIGEST_VECTOR_BODY inline
#endif

// AllOpaque's loop.
DIGEST_VECTOR_BODY bool AllOpaqueLoop(const Rgba8* pixels, int count) {
  uint32_t all = 0xFFFFFFFFu;
  for (int i = 0; i < count; ++i) {
    uint32_t word = 0;
    std::memcpy(&word, static_cast<const void*>(pixels + i), sizeof word);
    all &= word;
  }
  Rgba8 folded;
  std::memcpy(static_cast<void*>(&folded), &all, sizeof folded);
  return folded.a == 255;
}

constexpr int kBlockPixels = 8;  // what one pattern of source terms covers

// Blend's opaque case over `blocks` blocks of pixels from `bytes`, in 16-bit lanes:
// pattern + 255 * keep <= 255 * 256 + 128 < 65536, so nothing wraps and the results are Blend's.
DIGEST_VECTOR_BODY void MixOverOpaqueLoop(uint8_t* __restrict bytes, int blocks,
                                          const uint16_t* __restrict pattern, uint16_t keep) {
  for (int b = 0; b < blocks; ++b) {
    uint8_t* block = bytes + static_cast<ptrdiff_t>(b) * kBlockPixels * 4;
    for (int j = 0; j < kBlockPixels * 4; ++j)
      block[j] = static_cast<uint8_t>(
          static_cast<uint16_t>(pattern[j] + static_cast<uint16_t>(block[j] * keep)) >> 8);
  }
}

#ifdef DIGEST_VECTOR_TWINS
[[gnu::target("avx2")]] bool AllOpaqueAvx2(const Rgba8* pixels, int count) {
  return AllOpaqueLoop(pixels, count);
}
[[gnu::target("avx2")]] void MixOverOpaqueAvx2(uint8_t* __restrict bytes, int blocks,
                                               const uint16_t* __restrict pattern, uint16_t keep) {
  MixOverOpaqueLoop(bytes, blocks, pattern, keep);
}
#endif

// Whether all of `count` pixels are opaque.
bool AllOpaque(const Rgba8* pixels, int count) {
#ifdef DIGEST_VECTOR_TWINS
  if (RunsAvx2()) return AllOpaqueAvx2(pixels, count);
#endif
  return AllOpaqueLoop(pixels, count);
}

void MixOverOpaque(uint8_t* __restrict bytes, int blocks, const uint16_t* __restrict pattern, uint16_t keep) {
#ifdef DIGEST_VECTOR_TWINS
  if (RunsAvx2()) return MixOverOpaqueAvx2(bytes, blocks, pattern, keep);
#endif
  MixOverOpaqueLoop(bytes, blocks, pattern, keep);
}

// Blend over `count` pixels from `first`, all at one coverage, with Blend's results: opaque
// stretches a vector at a time, pixels over translucent ones one by one.
void BlendRun(Rgba8* first, int count, const Paint& p, float coverage) {
  const float sa = p.alpha * coverage;
  if (count <= 0 || !(sa > 0)) return;
  if (sa >= 1) {
    FillPixels(first, count, p.solid);
    return;
  }
  const uint32_t share = ShareOf(sa);
  std::array<uint16_t, kBlockPixels * 4> pattern;
  for (size_t j = 0; j < pattern.size(); j += 4) {
    pattern[j] = static_cast<uint16_t>(p.solid.r * share + 128);
    pattern[j + 1] = static_cast<uint16_t>(p.solid.g * share + 128);
    pattern[j + 2] = static_cast<uint16_t>(p.solid.b * share + 128);
    pattern[j + 3] = static_cast<uint16_t>(255 * share + 128);
  }
  const auto keep = static_cast<uint16_t>(256 - share);
  constexpr int kChunk = 8 * kBlockPixels;  // pixels looked at for opacity at once
  int x = 0;
  while (x + kBlockPixels <= count) {
    const int blocks = std::min(count - x, kChunk) / kBlockPixels;
    const int n = blocks * kBlockPixels;
    if (AllOpaque(first + x, n))
      MixOverOpaque(reinterpret_cast<uint8_t*>(first + x), blocks, pattern.data(), keep);
    else
      for (int i = x; i < x + n; ++i) Blend(first[i], p, coverage);
    x += n;
  }
  for (; x < count; ++x) Blend(first[x], p, coverage);
}

// floor(v) clamped to lo..hi; safe for values far outside int range.
int FloorIn(float v, int lo, int hi) {
  if (!(v > static_cast<float>(lo))) return lo;
  if (!(v < static_cast<float>(hi))) return hi;
  return std::clamp(static_cast<int>(std::floor(v)), lo, hi);
}
int CeilIn(float v, int lo, int hi) {
  if (!(v > static_cast<float>(lo))) return lo;
  if (!(v < static_cast<float>(hi))) return hi;
  return std::clamp(static_cast<int>(std::ceil(v)), lo, hi);
}

// Coverage of a pixel whose centre lies `distance` from a round shape's centre line, for a shape of
// `radius`: a one-pixel ramp at the edge, thinned for shapes narrower than a pixel.
float RoundCoverage(float radius, float distance) {
  return Unit(radius + 0.5f - distance) * std::min(1.0f, 2.0f * radius);
}

// The x range [lo, hi] where c * (x - x0) + e lies in [m0, m1]; all x when c is zero and it holds.
bool SolveBand(double c, double x0, double e, double m0, double m1, double& lo, double& hi) {
  constexpr double kHuge = 1e9;
  if (std::abs(c) < 1e-12) {
    lo = -kHuge;
    hi = kHuge;
    return e >= m0 && e <= m1;
  }
  const double a = (m0 - e) / c, b = (m1 - e) / c;
  lo = x0 + std::min(a, b);
  hi = x0 + std::max(a, b);
  return true;
}

Color Lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float SmoothStep(float t) {
  t = Unit(t);
  return t * t * (3 - 2 * t);
}

bool SameShade(const TubeShade& a, const TubeShade& b) {
  return a.edge == b.edge && a.body == b.body && a.highlight == b.highlight;
}

// The tube's colour at `t`, the distance from its centre line as a fraction of its half width.
Color TubeColorAt(const TubeShade& shade, float t) {
  if (t < 0.1f) return shade.highlight;
  if (t < 0.5f) return Lerp(shade.highlight, shade.body, SmoothStep((t - 0.1f) / 0.4f));
  if (t < 0.62f) return shade.body;
  return Lerp(shade.body, shade.edge, SmoothStep((t - 0.62f) / 0.38f));
}

}  // namespace

SoftwareDrawSurface::SoftwareDrawSurface(int width, int height) {
  Resize(width, height);
}

void SoftwareDrawSurface::Resize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  _picture.Resize(width, height);
  _mask.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  _rowMin.assign(static_cast<size_t>(height), width);
  _rowMax.assign(static_cast<size_t>(height), -1);
  _distance.clear();
  _maskTop = 0;
  _maskBottom = -1;
  _tubes.clear();  // measured at the old size
}

Vector2 SoftwareDrawSurface::Size() const {
  return {static_cast<float>(_picture.Width()), static_cast<float>(_picture.Height())};
}

void SoftwareDrawSurface::Clear(Color color) {
  const Rgba8 fill{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  std::fill(_picture.Pixels().begin(), _picture.Pixels().end(), fill);
}

void SoftwareDrawSurface::FillRect(const Rect& rect, Color color) {
  if (!Finite(rect.x) || !Finite(rect.y) || !Finite(rect.width) || !Finite(rect.height)) return;
  if (rect.width <= 0 || rect.height <= 0 || color.a <= 0) return;
  const float x0 = rect.x, x1 = rect.x + rect.width, y0 = rect.y, y1 = rect.y + rect.height;
  const int w = _picture.Width(), h = _picture.Height();
  const int ix0 = FloorIn(x0, 0, w), ix1 = CeilIn(x1, 0, w);
  const int iy0 = FloorIn(y0, 0, h), iy1 = CeilIn(y1, 0, h);
  // Columns fx0..fx1-1 lie wholly inside; only the edge columns and rows are partly covered.
  const int fx0 = std::clamp(CeilIn(x0, 0, w), ix0, ix1), fx1 = std::clamp(FloorIn(x1, 0, w), fx0, ix1);
  const Paint paint(color);
  for (int y = iy0; y < iy1; ++y) {
    const float cy = Unit(std::min(y1, static_cast<float>(y + 1)) - std::max(y0, static_cast<float>(y)));
    Rgba8* row = &_picture.At(0, y);
    auto edge = [&](int x) {
      Blend(row[x], paint,
            cy * Unit(std::min(x1, static_cast<float>(x + 1)) - std::max(x0, static_cast<float>(x))));
    };
    for (int x = ix0; x < fx0; ++x) edge(x);
    for (int x = fx1; x < ix1; ++x) edge(x);
    BlendRun(row + fx0, fx1 - fx0, paint, cy);
  }
}

void SoftwareDrawSurface::FillCircle(Vector2 center, float radius, Color color) {
  FillCircleRows(center, radius, color, 0, _picture.Height());
}

void SoftwareDrawSurface::FillCircleRows(Vector2 center, float radius, Color color, int rowFrom, int rowTo) {
  if (!Finite(center) || !Finite(radius) || radius <= 0 || color.a <= 0) return;
  const int w = _picture.Width(), h = _picture.Height();
  const float reach = radius + 0.5f, solid2 = radius > 0.5f ? (radius - 0.5f) * (radius - 0.5f) : -1.0f;
  const Paint paint(color);
  const int iy0 = std::max(FloorIn(center.y - reach, 0, h), rowFrom);
  const int iy1 = std::min(CeilIn(center.y + reach, 0, h), rowTo);
  for (int y = iy0; y < iy1; ++y) {
    const float dy = static_cast<float>(y) + 0.5f - center.y;
    if (std::abs(dy) >= reach) continue;
    Rgba8* row = &_picture.At(0, y);
    const float half = std::sqrt(reach * reach - dy * dy);
    const int ix0 = FloorIn(center.x - half, 0, w), ix1 = CeilIn(center.x + half, 0, w);
    auto inside = [&](int x) {
      const float dx = static_cast<float>(x) + 0.5f - center.x;
      return dx * dx + dy * dy <= solid2;
    };
    auto edge = [&](int x) {
      const float dx = static_cast<float>(x) + 0.5f - center.x;
      Blend(row[x], paint, RoundCoverage(radius, std::sqrt(dx * dx + dy * dy)));
    };
    // The row's wholly covered pixels are one run (the test is convex in x): found from the root,
    // then settled by the per-pixel test itself, so the run is exactly the pixels it accepts.
    int s0 = ix1, s1 = ix1;
    if (solid2 > dy * dy) {
      const float inner = std::sqrt(solid2 - dy * dy);
      s0 = std::clamp(static_cast<int>(std::floor(center.x - inner)), ix0, ix1);
      s1 = std::clamp(static_cast<int>(std::ceil(center.x + inner)), s0, ix1);
      while (s0 < s1 && !inside(s0)) ++s0;
      while (s0 > ix0 && inside(s0 - 1)) --s0;
      while (s1 > s0 && !inside(s1 - 1)) --s1;
      while (s1 < ix1 && inside(s1)) ++s1;
      if (s0 == s1) s0 = s1 = ix1;
    }
    for (int x = ix0; x < std::min(s0, ix1); ++x) edge(x);
    if (s0 < s1) BlendRun(row + s0, s1 - s0, paint, 1);
    for (int x = std::max(s1, ix0); x < ix1; ++x) edge(x);
  }
}

void SoftwareDrawSurface::StrokePolyline(std::span<const Vector2> points, float width, Color color,
                                         bool closed) {
  if (points.empty() || !Finite(width) || width <= 0 || color.a <= 0) return;
  for (const Vector2& p : points)
    if (!Finite(p)) return;
  const float radius = width * 0.5f;
  if (points.size() == 1) {
    FillCircle(points[0], radius, color);
    return;
  }
  for (size_t i = 0; i + 1 < points.size(); ++i) MaskCapsule(points[i], points[i + 1], radius);
  if (closed && points.size() > 2) MaskCapsule(points.back(), points.front(), radius);
  CompositeMask(color);
}

void SoftwareDrawSurface::MaskCapsule(Vector2 a, Vector2 b, float radius) {
  // In doubles: far-away end points (a zoomed camera) must not overflow the segment's length.
  const int w = _picture.Width(), h = _picture.Height();
  const double r = radius, reach = r + 0.5, reach2 = reach * reach;
  // Pixels whose centre lies within this distance are fully covered (for tubes wider than a pixel).
  const double solid = radius >= 0.5f ? r - 0.5 : -1.0, solid2 = solid >= 0 ? solid * solid : -1.0;
  const double ax = a.x, ay = a.y, dx = static_cast<double>(b.x) - ax, dy = static_cast<double>(b.y) - ay;
  const double length2 = dx * dx + dy * dy;
  const double length = std::sqrt(length2);
  const double ux = length > 0 ? dx / length : 0, uy = length > 0 ? dy / length : 0;
  const int iy0 = FloorIn(static_cast<float>(std::min<double>(a.y, b.y) - reach), 0, h);
  const int iy1 = CeilIn(static_cast<float>(std::max<double>(a.y, b.y) + reach), 0, h);

  for (int y = iy0; y < iy1; ++y) {
    const double yc = y + 0.5;
    // The row crosses the capsule in one interval: the hull of its crossings of the two end discs
    // and of the band between them.
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (const Vector2& end : {a, b}) {
      const double ey = yc - end.y;
      if (std::abs(ey) > reach) continue;
      const double half = std::sqrt(reach * reach - ey * ey);
      lo = std::min(lo, end.x - half);
      hi = std::max(hi, end.x + half);
    }
    if (length > 0) {
      double alongLo, alongHi, acrossLo, acrossHi;
      const double ry = yc - ay;
      const bool along = SolveBand(ux, ax, uy * ry, 0, length, alongLo, alongHi);
      const bool across = SolveBand(-uy, ax, ux * ry, -reach, reach, acrossLo, acrossHi);
      const double bandLo = std::max(alongLo, acrossLo), bandHi = std::min(alongHi, acrossHi);
      if (along && across && bandLo <= bandHi) {
        lo = std::min(lo, bandLo);
        hi = std::max(hi, bandHi);
      }
    }
    if (!(lo <= hi)) continue;
    const int ix0 = FloorIn(static_cast<float>(std::max(lo, -1.0)), 0, w);
    const int ix1 = CeilIn(static_cast<float>(std::min(hi, w + 1.0)), 0, w);
    if (ix0 >= ix1) continue;
    uint8_t* row = _mask.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    bool touched = false;
    for (int x = ix0; x < ix1; ++x) {
      uint8_t& m = row[x];
      if (m == 255) continue;  // already covered by an earlier segment (they overlap a lot)
      const double px = x + 0.5 - ax, py = yc - ay;
      const double t = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0, 1.0) : 0.0;
      const double ex = px - dx * t, ey = py - dy * t;
      const double distance2 = ex * ex + ey * ey;
      if (distance2 >= reach2) continue;
      touched = true;
      if (distance2 <= solid2) {
        m = 255;
        continue;
      }
      const float coverage = RoundCoverage(radius, static_cast<float>(std::sqrt(distance2)));
      m = std::max(m, ToByte(coverage));
    }
    if (touched) {
      const auto index = static_cast<size_t>(y);
      _rowMin[index] = std::min(_rowMin[index], ix0);
      _rowMax[index] = std::max(_rowMax[index], ix1 - 1);
      if (_maskTop > _maskBottom) _maskTop = _maskBottom = y;
      _maskTop = std::min(_maskTop, y);
      _maskBottom = std::max(_maskBottom, y);
    }
  }
}

void SoftwareDrawSurface::CompositeMask(const Color& color) {
  const int w = _picture.Width();
  const bool opaque = color.a >= 1;
  const Paint paint(color);
  const int top = _maskTop, bottom = _maskBottom;
  _maskTop = 0;
  _maskBottom = -1;
  for (int y = top; y <= bottom; ++y) {
    auto r = static_cast<size_t>(y);
    if (_rowMin[r] > _rowMax[r]) continue;
    uint8_t* row = _mask.data() + r * static_cast<size_t>(w);
    Rgba8* pixels = &_picture.At(0, y);
    for (int x = _rowMin[r]; x <= _rowMax[r]; ++x) {
      if (row[x] == 255 && opaque)
        pixels[x] = paint.solid;
      else if (row[x])
        Blend(pixels[x], paint, static_cast<float>(row[x]) * (1.0f / 255.0f));
      row[x] = 0;
    }
    _rowMin[r] = w;
    _rowMax[r] = -1;
  }
}

void SoftwareDrawSurface::FillRoundedRect(const Rect& rect, float radius, Color top, Color bottom) {
  if (!Finite(rect.x) || !Finite(rect.y) || !Finite(rect.width) || !Finite(rect.height)) return;
  if (rect.width <= 0 || rect.height <= 0 || (top.a <= 0 && bottom.a <= 0)) return;
  radius = std::min(Finite(radius) ? std::max(radius, 0.0f) : 0.0f, std::min(rect.width, rect.height) * 0.5f);
  if (radius <= 0 && top == bottom) {
    FillRect(rect, top);
    return;
  }
  const float x0 = rect.x, x1 = rect.x + rect.width, y0 = rect.y, y1 = rect.y + rect.height;
  const int w = _picture.Width(), h = _picture.Height();
  const int ix0 = FloorIn(x0, 0, w), ix1 = CeilIn(x1, 0, w);
  const int iy0 = FloorIn(y0, 0, h), iy1 = CeilIn(y1, 0, h);
  // Distances from the rectangle's centre beyond which a pixel lies in a corner's quarter disc.
  const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
  const float hx = rect.width * 0.5f - radius, hy = rect.height * 0.5f - radius;
  const float outer = radius + 0.5f, inner = radius - 0.5f;
  for (int y = iy0; y < iy1; ++y) {
    const float py = static_cast<float>(y) + 0.5f;
    const Paint paint(top == bottom ? top : Lerp(top, bottom, Unit((py - y0) / rect.height)));
    const float rowCover =
        Unit(std::min(y1, static_cast<float>(y + 1)) - std::max(y0, static_cast<float>(y)));
    const float qy = std::abs(py - cy) - hy;  // > 0: the row crosses the corners
    auto coverage = [&](int x) {
      const float px = static_cast<float>(x) + 0.5f;
      const float qx = std::abs(px - cx) - hx;
      if (qx > 0 && qy > 0) return Unit(radius + 0.5f - std::sqrt(qx * qx + qy * qy)) * rowCover;
      return rowCover * Unit(std::min(x1, static_cast<float>(x + 1)) - std::max(x0, static_cast<float>(x)));
    };
    // Pixels [s0, s1) are wholly covered and drawn as one run, the rest of [a, b) one by one. Away
    // from the corners those are the columns wholly inside; across them both are estimated from
    // the arcs (a pixel to spare, as pixels out of reach cost one test) and the run's ends are
    // checked against the coverage itself (between its ends the convex shape covers all).
    int a = ix0, b = ix1;
    int s0 = CeilIn(x0, 0, w), s1 = FloorIn(x1, 0, w);
    if (qy > 0) {
      const float outerInset = radius - std::sqrt(std::max(0.0f, outer * outer - qy * qy));
      const float innerInset = inner > qy ? radius - std::sqrt(inner * inner - qy * qy) : radius;
      a = std::max(ix0, FloorIn(x0 + outerInset - 0.5f, 0, w) - 1);
      b = std::min(ix1, CeilIn(x1 - outerInset + 0.5f, 0, w) + 1);
      s0 = CeilIn(x0 + innerInset - 0.5f, 0, w) + 1;
      s1 = FloorIn(x1 - innerInset + 0.5f, 0, w) - 1;
    }
    s0 = std::clamp(s0, a, b);
    s1 = std::clamp(s1, s0, b);
    if (qy > 0) {
      auto full = [&](int x) { return coverage(x) >= rowCover; };
      while (s0 < s1 && !full(s0)) ++s0;
      while (s1 > s0 && !full(s1 - 1)) --s1;
    }
    Rgba8* row = &_picture.At(0, y);
    for (int x = a; x < s0; ++x) Blend(row[x], paint, coverage(x));
    BlendRun(row + s0, s1 - s0, paint, rowCover);
    for (int x = s1; x < b; ++x) Blend(row[x], paint, coverage(x));
  }
}

void SoftwareDrawSurface::StrokeCircle(Vector2 center, float radius, float width, Color color) {
  if (!Finite(center) || !Finite(radius) || !Finite(width) || radius < 0 || width <= 0 || color.a <= 0)
    return;
  const int w = _picture.Width(), h = _picture.Height();
  const float half = width * 0.5f, thin = std::min(1.0f, width);
  const float outer = radius + half + 0.5f, inner = radius - half - 0.5f;
  const Paint paint(color);
  const int iy0 = FloorIn(center.y - outer, 0, h), iy1 = CeilIn(center.y + outer, 0, h);
  for (int y = iy0; y < iy1; ++y) {
    const float dy = static_cast<float>(y) + 0.5f - center.y;
    if (std::abs(dy) >= outer) continue;
    const float reach = std::sqrt(outer * outer - dy * dy);
    // Inside the inner edge the ring leaves a hole: each row visits the two arcs only.
    const float hole = inner > 0 && std::abs(dy) < inner ? std::sqrt(inner * inner - dy * dy) : 0.0f;
    Rgba8* row = &_picture.At(0, y);
    auto span = [&](float from, float to) {
      const int xa = FloorIn(from, 0, w), xb = CeilIn(to, 0, w);
      for (int x = xa; x < xb; ++x) {
        const float dx = static_cast<float>(x) + 0.5f - center.x;
        Blend(row[x], paint, Unit(half + 0.5f - std::abs(std::sqrt(dx * dx + dy * dy) - radius)) * thin);
      }
    };
    if (hole > 1.0f) {
      span(center.x - reach, center.x - hole + 1.0f);
      span(center.x + hole - 1.0f, center.x + reach);
    } else {
      span(center.x - reach, center.x + reach);
    }
  }
}

void SoftwareDrawSurface::StrokeTube(std::span<const Vector2> points, float width, const TubeShade& shade,
                                     bool closed) {
  if (points.empty() || !Finite(width) || width <= 0) return;
  if (shade.edge.a <= 0 && shade.body.a <= 0 && shade.highlight.a <= 0) return;
  for (const Vector2& p : points)
    if (!Finite(p)) return;
  if (points.size() == 1) {
    IDrawSurface::StrokeTube(points, width, shade, closed);
    return;
  }
  CompositeTube(MeasureTube(points, width, closed), width * 0.5f, shade);
}

SoftwareDrawSurface::TubePixels& SoftwareDrawSurface::MeasureTube(std::span<const Vector2> points,
                                                                  float width, bool closed) {
  ++_tubeUses;
  for (TubePixels& kept : _tubes)
    if (kept.width == width && kept.closed == closed &&
        std::equal(points.begin(), points.end(), kept.points.begin(), kept.points.end())) {
      kept.lastUse = _tubeUses;
      return kept;
    }
  TubePixels* tube = nullptr;
  if (_tubes.size() < kKeptTubes) {
    tube = &_tubes.emplace_back();
  } else {
    tube = &*std::min_element(_tubes.begin(), _tubes.end(),
                              [](const TubePixels& a, const TubePixels& b) { return a.lastUse < b.lastUse; });
    *tube = TubePixels{};
  }
  tube->points.assign(points.begin(), points.end());
  tube->width = width;
  tube->closed = closed;
  tube->lastUse = _tubeUses;
  if (_distance.empty()) _distance.assign(_mask.size(), 0xFFFF);
  const float radius = width * 0.5f;
  for (size_t i = 0; i + 1 < points.size(); ++i) DistanceCapsule(points[i], points[i + 1], radius);
  if (closed && points.size() > 2) DistanceCapsule(points.back(), points.front(), radius);
  const int w = _picture.Width(), h = _picture.Height();
  for (int y = 0; y < h; ++y) {
    auto r = static_cast<size_t>(y);
    if (_rowMin[r] > _rowMax[r]) continue;
    uint16_t* row = _distance.data() + r * static_cast<size_t>(w);
    for (int x = _rowMin[r]; x <= _rowMax[r]; ++x) {
      const uint16_t steps = row[x];
      row[x] = 0xFFFF;
      if (steps >= kSquaredSteps) continue;  // out of reach, or untouched
      tube->index.push_back(static_cast<uint32_t>(r * static_cast<size_t>(w) + static_cast<size_t>(x)));
      tube->steps.push_back(steps);
    }
    _rowMin[r] = w;
    _rowMax[r] = -1;
  }
  return *tube;
}

// MaskCapsule's rows and spans, keeping the nearest distance instead of the largest coverage (the
// coverage follows from it). Every pixel in reach is measured: a nearer segment changes its shade.
void SoftwareDrawSurface::DistanceCapsule(Vector2 a, Vector2 b, float radius) {
  const int w = _picture.Width(), h = _picture.Height();
  const double reach = radius + 0.5, reach2 = reach * reach;
  const float toSteps = kSquaredSteps / static_cast<float>(reach2);  // out of reach: at or past 65535
  const double ax = a.x, ay = a.y, dx = static_cast<double>(b.x) - ax, dy = static_cast<double>(b.y) - ay;
  const double length = std::sqrt(dx * dx + dy * dy);
  const double ux = length > 0 ? dx / length : 0, uy = length > 0 ? dy / length : 0;
  const int iy0 = FloorIn(static_cast<float>(std::min<double>(a.y, b.y) - reach), 0, h);
  const int iy1 = CeilIn(static_cast<float>(std::max<double>(a.y, b.y) + reach), 0, h);
  // Every row scans the segment's bounding box: segments of a smooth curve are short, so the box
  // is hardly wider than the capsule, and a scan on vectors costs less than solving each row.
  const int ix0 = FloorIn(static_cast<float>(std::min<double>(a.x, b.x) - reach), 0, w);
  const int ix1 = CeilIn(static_cast<float>(std::max<double>(a.x, b.x) + reach), 0, w);
  if (ix0 >= ix1) return;
  for (int y = iy0; y < iy1; ++y) {
    const double yc = y + 0.5;
    uint16_t* row = _distance.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
    // In the segment's own frame the distances along it and across it grow linearly along the
    // row: taken at the row's first pixel in doubles, then per pixel in floats, branch-free, so
    // the loop runs on vectors.
    const double px0 = ix0 + 0.5 - ax, py = yc - ay;
    const auto along0 = static_cast<float>(px0 * ux + py * uy),
               across0 = static_cast<float>(py * ux - px0 * uy);
    const auto alongStep = static_cast<float>(ux), acrossStep = static_cast<float>(-uy);
    const auto len = static_cast<float>(length);
    int nearest = 0xFFFF;
    for (int x = ix0; x < ix1; ++x) {
      const auto i = static_cast<float>(x - ix0);
      const float along = along0 + alongStep * i, across = across0 + acrossStep * i;
      const float before = -along, after = along - len;
      float beyond = before > after ? before : after;
      beyond = beyond > 0.0f ? beyond : 0.0f;
      float steps = (beyond * beyond + across * across) * toSteps;
      steps = steps < 65535.0f ? steps : 65535.0f;
      const int quantised = static_cast<int>(steps);
      const int stored = row[x];
      row[x] = static_cast<uint16_t>(quantised < stored ? quantised : stored);
      nearest = quantised < nearest ? quantised : nearest;
    }
    const bool touched = nearest != 0xFFFF;
    if (touched) {
      const auto index = static_cast<size_t>(y);
      _rowMin[index] = std::min(_rowMin[index], ix0);
      _rowMax[index] = std::max(_rowMax[index], ix1 - 1);
    }
  }
}

void SoftwareDrawSurface::CompositeTube(TubePixels& tube, float radius, const TubeShade& shade) {
  // Colour and coverage by squared distance in kBuckets steps, worked out once per call: a bucket is
  // under a twentieth of a pixel wide at the rim of any tube up to 50 pixels across, finer than the
  // one-pixel edge ramp needs.
  constexpr int kBuckets = 256;
  constexpr int kShift = 8;  // squared steps (0..65533) to buckets
  struct Bucket {
    Paint paint{Color::Clear()};
    float coverage = 0;
    bool solid = false;  // fully covered and opaque
  };
  std::array<Bucket, kBuckets> buckets;
  const float reach = radius + 0.5f, fromSteps = reach * reach / kSquaredSteps;
  for (int i = 0; i < kBuckets; ++i) {
    const float distance = std::sqrt((static_cast<float>(i << kShift) + 128.0f) * fromSteps);
    Bucket& b = buckets[static_cast<size_t>(i)];
    b.paint = Paint(TubeColorAt(shade, distance / radius));
    b.coverage = RoundCoverage(radius, distance);
    b.solid = b.coverage >= 1 && b.paint.alpha >= 1;
  }
  if (!tube.composed || !SameShade(tube.shade, shade)) {
    tube.runs.clear();
    tube.colours.clear();
    tube.blended.clear();
    for (size_t i = 0; i < tube.index.size(); ++i) {
      const Bucket& b = buckets[tube.steps[i] >> kShift];
      if (!b.solid) {
        tube.blended.push_back(static_cast<uint32_t>(i));
        continue;
      }
      const uint32_t at = tube.index[i];
      if (tube.runs.empty() || tube.runs.back().at + tube.runs.back().count != at)
        tube.runs.push_back({at, 0, static_cast<uint32_t>(tube.colours.size())});
      ++tube.runs.back().count;
      tube.colours.push_back(b.paint.solid);
    }
    tube.shade = shade;
    tube.composed = true;
  }
  Rgba8* pixels = _picture.Pixels().data();
  for (const TubePixels::Run& run : tube.runs)
    std::memcpy(static_cast<void*>(pixels + run.at), tube.colours.data() + run.from,
                run.count * sizeof(Rgba8));
  for (const uint32_t i : tube.blended) {
    const Bucket& b = buckets[tube.steps[i] >> kShift];
    Blend(pixels[tube.index[i]], b.paint, b.coverage);
  }
}

void SoftwareDrawSurface::DrawText(std::string_view text, Vector2 position, float size, Color color,
                                   TextAlign align) {
  if (text.empty() || !Finite(position) || !Finite(size) || size <= 0 || color.a <= 0) return;
  if (!_text || !_text->Rasterise(text, size, _textMask)) _builtinFont.Rasterise(text, size, _textMask);
  if (_textMask.width <= 0 || _textMask.height <= 0) return;
  const auto maskWidth = static_cast<float>(_textMask.width);
  float left = position.x;
  if (align == TextAlign::Center)
    left -= maskWidth * 0.5f;
  else if (align == TextAlign::Right)
    left -= maskWidth;
  const float top = position.y - static_cast<float>(_textMask.height) * 0.5f;
  constexpr float kFar = 1e8f;
  if (std::abs(left) > kFar || std::abs(top) > kFar) return;
  const int ox = static_cast<int>(std::lround(left)), oy = static_cast<int>(std::lround(top));
  const int w = _picture.Width(), h = _picture.Height();
  const int my0 = std::max(0, -oy), my1 = std::min(_textMask.height, h - oy);
  const int mx0 = std::max(0, -ox), mx1 = std::min(_textMask.width, w - ox);
  const Paint paint(color);
  for (int my = my0; my < my1; ++my) {
    const uint8_t* row =
        _textMask.coverage.data() + static_cast<size_t>(my) * static_cast<size_t>(_textMask.width);
    Rgba8* pixels = &_picture.At(0, oy + my);
    for (int mx = mx0; mx < mx1; ++mx)
      if (row[mx]) Blend(pixels[ox + mx], paint, static_cast<float>(row[mx]) * (1.0f / 255.0f));
  }
}

namespace {

// A disc of a bulb as FillCircle draws it, in the bulb picture's own pixels.
struct BulbDisc {
  Vector2 center;
  float radius;
  Paint paint;
  bool drawn;

  // The opacity FillCircle blends pixel (x, y) at: 0 where it leaves the pixel alone. The same
  // arithmetic as FillCircle's, so a position on the grid gives the same bytes.
  [[nodiscard]] float At(int x, int y) const {
    if (!drawn) return 0;
    const float reach = radius + 0.5f, solid2 = radius > 0.5f ? (radius - 0.5f) * (radius - 0.5f) : -1.0f;
    const float dy = static_cast<float>(y) + 0.5f - center.y;
    if (std::abs(dy) >= reach) return 0;
    const float dx = static_cast<float>(x) + 0.5f - center.x;
    if (dx * dx + dy * dy <= solid2) return paint.alpha;
    return paint.alpha * RoundCoverage(radius, std::sqrt(dx * dx + dy * dy));
  }
};

std::array<BulbDisc, 3> BulbDiscs(Vector2 c, float r, const std::array<Color, 3>& colours) {
  const std::array<Vector2, 3> centres{c, Vector2{c.x, c.y - r * 0.06f},
                                       Vector2{c.x - r * 0.3f, c.y - r * 0.36f}};
  const std::array<float, 3> radii{r, r * 0.8f, r * 0.24f};
  std::array<BulbDisc, 3> discs{BulbDisc{centres[0], radii[0], Paint(colours[0]), false},
                                BulbDisc{centres[1], radii[1], Paint(colours[1]), false},
                                BulbDisc{centres[2], radii[2], Paint(colours[2]), false}};
  for (size_t k = 0; k < discs.size(); ++k) discs[k].drawn = colours[k].a > 0 && radii[k] > 0;
  return discs;
}

uint32_t Bits(float v) {
  uint32_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

constexpr int kBulbChunk = 4;  // pixels blended at once: sixteen 16-bit lanes
int Chunks(int pixels) {
  return (pixels + kBulbChunk - 1) / kBulbChunk;
}

// Blends a kept bulb over the picture with its top-left pixel at (left, top), pass by pass, each
// channel becoming (pattern + channel * keep) >> 8: at most 255 * 256 + 128, so 16 bits hold it.
// The blended stretches either side of a row's run are kept in whole chunks, filled out with
// pixels that keep what is under them, so a row inside the picture takes a few whole vectors.
// A row whose blended pixels are not all opaque is left alone and its number put in `skipped`; the
// count of those is returned.
DIGEST_VECTOR_BODY int BlendBulbLoop(uint8_t* __restrict picture, int width, int height, int left, int top,
                                     int side, int passes, const KeptBulbSpan* spans,
                                     const uint16_t* __restrict pattern, const uint16_t* __restrict keep,
                                     const Rgba8* __restrict run, int* skipped) {
  int skips = 0;
  const int j0 = std::max(0, -top), j1 = std::min(side, height - top);
  for (int j = j0; j < j1; ++j) {
    uint8_t* row = picture + static_cast<ptrdiff_t>(top + j) * width * 4;
    if (spans[j].count == 0) continue;
    uint8_t opaque = 255;
    for (int p = 0; p < passes; ++p) {
      const KeptBulbSpan& span = spans[static_cast<ptrdiff_t>(p) * side + j];
      const int a0 = left + span.from, a1 = left + span.runFrom;
      const int b0 = a1 + span.runCount, b1 = a0 + span.count;
      for (int x = std::max(a0, 0); x < std::min(a1, width); ++x) opaque &= row[x * 4 + 3];
      for (int x = std::max(b0, 0); x < std::min(b1, width); ++x) opaque &= row[x * 4 + 3];
    }
    if (opaque != 255) {
      skipped[skips++] = top + j;
      continue;
    }
    for (int p = 0; p < passes; ++p) {
      const KeptBulbSpan& span = spans[static_cast<ptrdiff_t>(p) * side + j];
      const int s0 = left + span.from, s1 = left + span.runFrom;
      const int s2 = s1 + span.runCount, s3 = s0 + span.count;
      const int leftChunks = Chunks(s1 - s0), rightChunks = Chunks(s3 - s2);
      // The left block starts at s0, the right block ends at s3.
      for (int part = 0; part < 2; ++part) {
        const int chunks = part == 0 ? leftChunks : rightChunks;
        if (chunks == 0) continue;
        const int blockFrom = part == 0 ? s0 : s3 - chunks * kBulbChunk;
        const size_t at = span.at + static_cast<size_t>(part == 0 ? 0 : leftChunks * kBulbChunk) * 4;
        const uint16_t* pat = pattern + at;
        const uint16_t* kp = keep + at;
        if (blockFrom >= 0 && blockFrom + chunks * kBulbChunk <= width) {
          uint8_t* bytes = row + static_cast<ptrdiff_t>(blockFrom) * 4;
          for (int c = 0; c < chunks; ++c) {
            uint8_t* chunk = bytes + c * kBulbChunk * 4;
            const uint16_t* cp = pat + c * kBulbChunk * 4;
            const uint16_t* ck = kp + c * kBulbChunk * 4;
            for (int i = 0; i < kBulbChunk * 4; ++i)
              chunk[i] = static_cast<uint8_t>(
                  static_cast<uint16_t>(cp[i] + static_cast<uint16_t>(chunk[i] * ck[i])) >> 8);
          }
          continue;
        }
        // At the picture's edge: only the pixels on it.
        const int lo = part == 0 ? s0 : s2, hi = part == 0 ? s1 : s3;
        const int from = std::max(lo, 0), to = std::min(hi, width);
        for (int i = (from - blockFrom) * 4; i < (to - blockFrom) * 4; ++i) {
          uint8_t& byte = row[static_cast<ptrdiff_t>(blockFrom) * 4 + i];
          byte =
              static_cast<uint8_t>(static_cast<uint16_t>(pat[i] + static_cast<uint16_t>(byte * kp[i])) >> 8);
        }
      }
    }
    // The run last: the chunks' filling may reach into it, and it overwrites what they left there.
    const KeptBulbSpan& first = spans[j];
    if (first.runCount > 0) {
      const int a1 = left + first.runFrom;
      const int from = std::max(a1, 0), to = std::min(a1 + first.runCount, width);
      if (from < to)
        std::memcpy(row + static_cast<ptrdiff_t>(from) * 4, run + first.runAt + (from - a1),
                    static_cast<size_t>(to - from) * 4);
    }
  }
  return skips;
}

#ifdef DIGEST_VECTOR_TWINS
[[gnu::target("avx2")]] int BlendBulbAvx2(uint8_t* __restrict picture, int width, int height, int left,
                                          int top, int side, int passes, const KeptBulbSpan* spans,
                                          const uint16_t* __restrict pattern, const uint16_t* __restrict keep,
                                          const Rgba8* __restrict run, int* skipped) {
  return BlendBulbLoop(picture, width, height, left, top, side, passes, spans, pattern, keep, run, skipped);
}
#endif

int BlendBulb(uint8_t* __restrict picture, int width, int height, int left, int top, int side, int passes,
              const KeptBulbSpan* spans, const uint16_t* __restrict pattern, const uint16_t* __restrict keep,
              const Rgba8* __restrict run, int* skipped) {
#ifdef DIGEST_VECTOR_TWINS
  if (RunsAvx2())
    return BlendBulbAvx2(picture, width, height, left, top, side, passes, spans, pattern, keep, run, skipped);
#endif
  return BlendBulbLoop(picture, width, height, left, top, side, passes, spans, pattern, keep, run, skipped);
}

}  // namespace

size_t SoftwareDrawSurface::BulbKeyHash::operator()(const BulbKey& key) const {
  uint64_t h = 1469598103934665603ull;
  for (uint32_t word : key.words) h = (h ^ word) * 1099511628211ull;
  return static_cast<size_t>(h ^ (h >> 29));
}

void SoftwareDrawSurface::BulbRows(Vector2 center, float radius, const std::array<Color, 3>& colours,
                                   int rowFrom, int rowTo) {
  FillCircleRows(center, radius, colours[0], rowFrom, rowTo);
  FillCircleRows({center.x, center.y - radius * 0.06f}, radius * 0.8f, colours[1], rowFrom, rowTo);
  FillCircleRows({center.x - radius * 0.3f, center.y - radius * 0.36f}, radius * 0.24f, colours[2], rowFrom,
                 rowTo);
}

void SoftwareDrawSurface::FillBulb(Vector2 center, float radius, Color rim, Color body, Color glint) {
  std::array<Color, 3> colours{rim, body, glint};
  const int w = _picture.Width(), h = _picture.Height();
  if (!Finite(center) || !Finite(radius) || radius <= 0) return;
  // Nothing of it on the picture: the discs would draw nothing either.
  const float reach = radius + 1.5f;
  if (center.x + reach < 0 || center.y + reach < 0 || center.x - reach > static_cast<float>(w) ||
      center.y - reach > static_cast<float>(h))
    return;
  if (radius > kMaxKeptBulbRadius || std::abs(center.x) > 1e6f || std::abs(center.y) > 1e6f) {
    BulbRows(center, radius, colours, 0, h);
    return;
  }
  // The nearest grid position; on the grid, picture and discs compute the same distances exactly.
  const double qx = std::nearbyint(static_cast<double>(center.x) * kBulbGrid);
  const double qy = std::nearbyint(static_cast<double>(center.y) * kBulbGrid);
  const double bx = std::floor(qx / kBulbGrid), by = std::floor(qy / kBulbGrid);
  const int fx = static_cast<int>(qx - bx * kBulbGrid), fy = static_cast<int>(qy - by * kBulbGrid);
  const int margin = static_cast<int>(std::ceil(radius + 0.5f)) + 1;
  const Vector2 local{static_cast<float>(margin) + static_cast<float>(fx) / kBulbGrid,
                      static_cast<float>(margin) + static_cast<float>(fy) / kBulbGrid};

  BulbKey key{};
  key.words[0] = Bits(radius);
  for (size_t k = 0; k < colours.size(); ++k) {
    if (!(colours[k].a > 0)) colours[k] = {0, 0, 0, 0};  // not drawn, whatever its channels
    key.words[1 + k * 4] = Bits(colours[k].r);
    key.words[2 + k * 4] = Bits(colours[k].g);
    key.words[3 + k * 4] = Bits(colours[k].b);
    key.words[4 + k * 4] = Bits(colours[k].a);
  }
  key.words[13] = static_cast<uint32_t>(fx | fy << 8);
  const BulbSprite& sprite = KeptBulb(key, radius, colours, local);
  if (sprite.passes == 0) return;

  const int left = static_cast<int>(bx) - margin, top = static_cast<int>(by) - margin;
  _bulbRowsLeft.resize(static_cast<size_t>(sprite.side));
  const int skips =
      BlendBulb(_picture.Bytes(), w, h, left, top, sprite.side, sprite.passes, sprite.spans.data(),
                sprite.pattern.data(), sprite.keep.data(), sprite.run.data(), _bulbRowsLeft.data());
  const Vector2 snapped{static_cast<float>(qx / kBulbGrid), static_cast<float>(qy / kBulbGrid)};
  for (int i = 0; i < skips; ++i) {
    const int y = _bulbRowsLeft[static_cast<size_t>(i)];
    BulbRows(snapped, radius, colours, y, y + 1);
  }
}

const SoftwareDrawSurface::BulbSprite& SoftwareDrawSurface::KeptBulb(const BulbKey& key, float radius,
                                                                     const std::array<Color, 3>& colours,
                                                                     Vector2 localCenter) {
  if (auto it = _bulbs.find(key); it != _bulbs.end()) {
    it->second.lastUse = ++_bulbUses;
    return it->second;
  }
  const auto discs = BulbDiscs(localCenter, radius, colours);
  BulbSprite sprite;
  sprite.side = 2 * static_cast<int>(std::floor(localCenter.x)) + 2;
  const int side = sprite.side;
  // Each pixel's blends in disc order; from the last one that covers it fully, its colour no longer
  // depends on what was under it.
  struct Step {
    bool set = false;
    uint16_t pattern[4] = {0, 0, 0, 0};
    uint16_t keep = 256;
  };
  std::vector<Step> steps(static_cast<size_t>(3 * side));  // one row: pass * side + column
  std::vector<std::array<BulbSprite::Span, 3>> rowSpans(static_cast<size_t>(side));
  std::vector<uint16_t> pattern[3], keep[3];
  for (int y = 0; y < side; ++y) {
    std::fill(steps.begin(), steps.end(), Step{});
    for (int x = 0; x < side; ++x) {
      std::array<float, 3> sa{};
      int last = -1, solidFrom = -1;
      for (int k = 0; k < 3; ++k) {
        sa[static_cast<size_t>(k)] = discs[static_cast<size_t>(k)].At(x, y);
        if (sa[static_cast<size_t>(k)] > 0) last = k;
        if (sa[static_cast<size_t>(k)] >= 1) solidFrom = k;
      }
      if (last < 0) continue;
      if (solidFrom >= 0) {
        Rgba8 v = discs[static_cast<size_t>(solidFrom)].paint.solid;
        for (int k = solidFrom + 1; k < 3; ++k)
          BlendAt(v, discs[static_cast<size_t>(k)].paint, sa[static_cast<size_t>(k)]);
        Step& step = steps[static_cast<size_t>(x)];
        step = {true,
                {static_cast<uint16_t>(v.r << 8), static_cast<uint16_t>(v.g << 8),
                 static_cast<uint16_t>(v.b << 8), static_cast<uint16_t>(v.a << 8)},
                0};
        continue;
      }
      int pass = 0;
      for (int k = 0; k < 3; ++k) {
        const float a = sa[static_cast<size_t>(k)];
        if (!(a > 0)) continue;
        const uint32_t share = ShareOf(a);
        const Rgba8 c = discs[static_cast<size_t>(k)].paint.solid;
        Step& step = steps[static_cast<size_t>(pass * side + x)];
        step = {true,
                {static_cast<uint16_t>(c.r * share + 128), static_cast<uint16_t>(c.g * share + 128),
                 static_cast<uint16_t>(c.b * share + 128), static_cast<uint16_t>(255 * share + 128)},
                static_cast<uint16_t>(256 - share)};
        ++pass;
      }
      sprite.passes = std::max(sprite.passes, pass);
    }
    for (int p = 0; p < 3; ++p) {
      const Step* row = &steps[static_cast<size_t>(p * side)];
      int from = 0, to = side;
      while (from < to && !row[from].set) ++from;
      while (to > from && !row[to - 1].set) --to;
      if (p == 0 && to > from) sprite.passes = std::max(sprite.passes, 1);
      // The longest stretch that does not depend on the pixel under it is copied; the blended
      // pixels either side are kept in whole chunks, filled out with pixels that change nothing.
      int runFrom = to, runTo = to;
      if (p == 0)
        for (int x = from; x < to;) {
          int end = x;
          while (end < to && row[end].set && row[end].keep == 0) ++end;
          if (end - x > runTo - runFrom) runFrom = x, runTo = end;
          x = end + 1;
        }
      if (runTo == runFrom) runFrom = runTo = to;
      auto& span = rowSpans[static_cast<size_t>(y)][static_cast<size_t>(p)];
      span = {static_cast<int16_t>(from),
              static_cast<int16_t>(to - from),
              static_cast<int16_t>(runFrom),
              static_cast<int16_t>(runTo - runFrom),
              static_cast<uint32_t>(pattern[p].size()),
              static_cast<uint32_t>(sprite.run.size())};
      for (int x = runFrom; x < runTo; ++x)
        sprite.run.push_back(
            {static_cast<uint8_t>(row[x].pattern[0] >> 8), static_cast<uint8_t>(row[x].pattern[1] >> 8),
             static_cast<uint8_t>(row[x].pattern[2] >> 8), static_cast<uint8_t>(row[x].pattern[3] >> 8)});
      const int leftN = Chunks(runFrom - from) * kBulbChunk, rightN = Chunks(to - runTo) * kBulbChunk;
      auto put = [&](int x, bool real) {
        const Step none{};
        const Step& step = real ? row[x] : none;
        for (int c = 0; c < 4; ++c) {
          pattern[p].push_back(step.pattern[c]);
          keep[p].push_back(step.keep);
        }
      };
      for (int x = from; x < from + leftN; ++x) put(x, x < runFrom);
      for (int x = to - rightN; x < to; ++x) put(x, x >= runTo);
    }
  }
  // One array for all passes: the later passes' spans move past the earlier passes' pixels.
  sprite.spans.resize(static_cast<size_t>(sprite.passes * side));
  for (int p = 0; p < sprite.passes; ++p) {
    const auto offset = static_cast<uint32_t>(sprite.pattern.size());
    sprite.pattern.insert(sprite.pattern.end(), pattern[p].begin(), pattern[p].end());
    sprite.keep.insert(sprite.keep.end(), keep[p].begin(), keep[p].end());
    for (int y = 0; y < side; ++y) {
      BulbSprite::Span span = rowSpans[static_cast<size_t>(y)][static_cast<size_t>(p)];
      span.at += offset;
      sprite.spans[static_cast<size_t>(p * side + y)] = span;
    }
  }
  sprite.lastUse = ++_bulbUses;

  const size_t bytes = sprite.Bytes();
  while (!_bulbs.empty() && _bulbBytes + bytes > kKeptBulbBytes) {
    auto oldest = _bulbs.begin();
    for (auto it = _bulbs.begin(); it != _bulbs.end(); ++it)
      if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    _bulbBytes -= oldest->second.Bytes();
    _bulbs.erase(oldest);
  }
  _bulbBytes += bytes;
  return _bulbs.emplace(key, std::move(sprite)).first->second;
}

}  // namespace engine
