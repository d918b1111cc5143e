/*
 * Records a frame's draw calls and replays them on the target when the frame ends, leaving out
 * full-target translucent rectangles by recolouring what lies under them. While recording, opaque
 * fills raise _opaqueRows, and FillRect consults it at that moment to mark a call as a dimmer.
 * EndFrame decides whether to fold, Fold rewrites the recorded colours from the last call to the
 * first, and Replay sends the calls on in the order they came. Draw calls made outside a frame are
 * ignored.
 */
#include "engine/render/FoldingDrawSurface.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// NaN reads as 0, as the rasteriser reads it.
float Unit(float v) {
  return v > 0 ? (v < 1 ? v : 1) : 0;
}

bool Finite(const Rect& r) {
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

// Per channel x -> x * scale + offset, on channels clamped to 0..1.
struct ChannelMap {
  float scale[3] = {1, 1, 1};
  float offset[3] = {0, 0, 0};

  [[nodiscard]] bool Identity() const {
    return scale[0] == 1 && scale[1] == 1 && scale[2] == 1 && offset[0] == 0 && offset[1] == 0 &&
           offset[2] == 0;
  }
  // Alpha passes through unmapped, because the fold only holds when each call keeps its own
  // coverage.
  [[nodiscard]] Color Apply(const Color& c) const {
    return {Unit(c.r) * scale[0] + offset[0], Unit(c.g) * scale[1] + offset[1],
            Unit(c.b) * scale[2] + offset[2], c.a};
  }
  // This map after blending `dimmer` over the pixel: x -> map(x (1 - s) + t s), with the opacity
  // and the colour in the steps the rasteriser blends them in (256ths of opacity, 255ths of colour).
  void After(const Color& dimmer) {
    // An opacity of 0.3 becomes floor(77.3) / 256 = 77/256.
    const float s = std::floor(Unit(dimmer.a) * 256.0f + 0.5f) / 256.0f;
    const float t[3] = {std::floor(Unit(dimmer.r) * 255.0f + 0.5f) / 255.0f,
                        std::floor(Unit(dimmer.g) * 255.0f + 0.5f) / 255.0f,
                        std::floor(Unit(dimmer.b) * 255.0f + 0.5f) / 255.0f};
    for (int i = 0; i < 3; ++i) {
      // The offset must be updated first, since it needs the scale from before this dimmer.
      // Example: white at 0.5 with black at 0.5 drawn over it. Black comes first here and gives
      // scale 0.5, offset 0; white then gives offset 1 * 0.5 * 0.5 = 0.25 and scale 0.25. A
      // channel of 1 maps to 0.5, as drawing both would leave it.
      offset[i] += t[i] * s * scale[i];
      scale[i] *= 1 - s;
    }
  }
};

}  // namespace

void FoldingDrawSurface::BeginFrame(IDrawSurface& target) {
  _target = &target;
  _size = target.Size();
  _calls.clear();
  _points.clear();
  _text.clear();
  // What the target held before the frame is not assumed opaque, so a dimmer needs an opaque cover
  // drawn in the same frame.
  _opaqueRows = 0;
}

Vector2 FoldingDrawSurface::Size() const {
  return _target ? _size : Vector2{0, 0};
}

// The returned reference holds only until the next Keep, which may move the array; callers fill
// the record at once.
FoldingDrawSurface::Call& FoldingDrawSurface::Keep(Kind kind) {
  Call& call = _calls.emplace_back();
  call.kind = kind;
  return call;
}

void FoldingDrawSurface::CoverRows(const Rect& rect) {
  // A rectangle that leaves part of a row uncovered at either side proves nothing about that row.
  if (!Finite(rect) || rect.x > 0 || rect.x + rect.width < _size.x) return;
  // Rows from ceil(top) to floor(bottom) - 1 are wholly inside; they extend the opaque rows only
  // when they reach down to them.
  const double top = std::ceil(static_cast<double>(rect.y)),
               bottom = std::floor(static_cast<double>(rect.y) + rect.height);
  // With 10 rows known, a rectangle from 9.5 to 29.7 has top 10 and bottom 29, so 29 rows are
  // known. One starting at 10.5 has top 11, would leave row 10 in doubt and is ignored. The rows
  // must therefore be covered from the top down; bands drawn bottom first do not add up.
  if (top > _opaqueRows || bottom <= _opaqueRows) return;
  // The cap keeps the conversion to int in range for huge rectangles.
  _opaqueRows = static_cast<int>(std::min(bottom, static_cast<double>(1 << 30)));
}

void FoldingDrawSurface::Clear(Color color) {
  if (!_target) return;
  Keep(Kind::Clear).colors[0] = color;
  // Rounded up so that a fractional last row counts as covered.
  _opaqueRows = color.a >= 1 ? static_cast<int>(std::ceil(_size.y)) : 0;
}

void FoldingDrawSurface::FillRect(const Rect& rect, Color color) {
  if (!_target) return;
  Call& call = Keep(Kind::FillRect);
  call.rect = rect;
  call.colors[0] = color;
  if (color.a >= 1) {
    CoverRows(rect);
    return;
  }
  const bool whole = Finite(rect) && rect.x <= 0 && rect.y <= 0 && rect.x + rect.width >= _size.x &&
                     rect.y + rect.height >= _size.y;
  // Decided now and not in EndFrame, because only what was drawn before this call lies under it;
  // an opaque fill that comes later must not count. An alpha of 0 or NaN fails the test and the
  // call is replayed as it came.
  call.dimmer = whole && color.a > 0 && static_cast<float>(_opaqueRows) >= _size.y;
}

void FoldingDrawSurface::FillCircle(Vector2 center, float radius, Color color) {
  if (!_target) return;
  Call& call = Keep(Kind::FillCircle);
  call.at = center;
  call.radius = radius;
  call.colors[0] = color;
}

void FoldingDrawSurface::StrokePolyline(std::span<const Vector2> points, float width, Color color,
                                        bool closed) {
  if (!_target) return;
  Call& call = Keep(Kind::StrokePolyline);
  // An offset and not a pointer, since _points may reallocate while later calls add to it.
  call.from = static_cast<uint32_t>(_points.size());
  call.count = static_cast<uint32_t>(points.size());
  _points.insert(_points.end(), points.begin(), points.end());
  call.width = width;
  call.colors[0] = color;
  call.closed = closed;
}

void FoldingDrawSurface::DrawText(std::string_view text, Vector2 position, float size, Color color,
                                  TextAlign align) {
  if (!_target) return;
  Call& call = Keep(Kind::DrawText);
  call.from = static_cast<uint32_t>(_text.size());
  call.count = static_cast<uint32_t>(text.size());
  // Copied, so the caller's text need not outlive the call.
  _text.append(text);
  call.at = position;
  call.size = size;
  call.colors[0] = color;
  call.align = align;
}

void FoldingDrawSurface::FillRoundedRect(const Rect& rect, float radius, Color top, Color bottom) {
  if (!_target) return;
  // Square and in one colour it is FillRect (a backdrop drawn from a square sprite may be a dimmer).
  if (!(radius > 0) && top == bottom) {
    // FillRect records the call itself, so returning here keeps it from being recorded twice.
    FillRect(rect, top);
    return;
  }
  Call& call = Keep(Kind::FillRoundedRect);
  call.rect = rect;
  call.radius = radius;
  call.colors[0] = top;
  call.colors[1] = bottom;
  // Square corners (a gradient backdrop's band) cover every pixel of the rows wholly inside.
  if (top.a >= 1 && bottom.a >= 1 && !(radius > 0)) CoverRows(rect);
}

void FoldingDrawSurface::StrokeCircle(Vector2 center, float radius, float width, Color color) {
  if (!_target) return;
  Call& call = Keep(Kind::StrokeCircle);
  call.at = center;
  call.radius = radius;
  call.width = width;
  call.colors[0] = color;
}

void FoldingDrawSurface::StrokeTube(std::span<const Vector2> points, float width, const TubeShade& shade,
                                    bool closed) {
  if (!_target) return;
  Call& call = Keep(Kind::StrokeTube);
  call.from = static_cast<uint32_t>(_points.size());
  call.count = static_cast<uint32_t>(points.size());
  _points.insert(_points.end(), points.begin(), points.end());
  call.width = width;
  call.colors[0] = shade.edge;
  call.colors[1] = shade.body;
  call.colors[2] = shade.highlight;
  call.closed = closed;
}

void FoldingDrawSurface::FillBulb(Vector2 center, float radius, Color rim, Color body, Color glint) {
  if (!_target) return;
  Call& call = Keep(Kind::FillBulb);
  call.at = center;
  call.radius = radius;
  call.colors[0] = rim;
  call.colors[1] = body;
  call.colors[2] = glint;
}

void FoldingDrawSurface::Fold() {
  ChannelMap map;
  // Going backwards, the map at each call holds exactly the dimmers drawn after it, which are the
  // ones that would have covered it. Calls above the last dimmer meet the identity map.
  for (size_t i = _calls.size(); i-- > 0;) {
    Call& call = _calls[i];
    if (call.dimmer) {
      map.After(call.colors[0]);
      continue;
    }
    // Skipping the identity keeps these colours exactly as given, without the clamp that Apply
    // would add.
    if (map.Identity()) continue;
    // All three slots are mapped whatever the kind; the ones a kind does not use are not read by
    // Replay.
    for (Color& c : call.colors) c = map.Apply(c);
  }
}

void FoldingDrawSurface::EndFrame() {
  if (!_target) return;
  _dimmers.clear();
  size_t lastDimmer = 0;
  for (size_t i = 0; i < _calls.size(); ++i)
    if (_calls[i].dimmer) {
      _dimmers.push_back(_calls[i].colors[0]);
      lastDimmer = i;
    }
  bool fold = !_dimmers.empty();
  // Example: a fade going from alpha 0.2 to 0.3 over a bulb is drawn as it came; if the next frame
  // repeats 0.3, the lists match and it is folded. Only bulbs before the last dimmer matter, since
  // later ones keep their colours.
  if (fold && _ended && _dimmers != _lastDimmers)
    fold = std::none_of(_calls.begin(), _calls.begin() + static_cast<ptrdiff_t>(lastDimmer),
                        [](const Call& c) { return c.kind == Kind::FillBulb; });
  // Folding is all or nothing for a frame, so one of the two counts is 0.
  _folded = fold ? static_cast<int>(_dimmers.size()) : 0;
  _unfolded = fold ? 0 : static_cast<int>(_dimmers.size());
  // Keeps this frame's list for the next comparison, even when it is empty, and reuses the older
  // buffer.
  std::swap(_dimmers, _lastDimmers);
  _ended = true;
  // Must run before the replay, which reads the colours it rewrites.
  if (fold) Fold();
  for (const Call& call : _calls)
    if (!(fold && call.dimmer)) Replay(call);
  // Cleared last because Replay draws through _target; from here on, calls are ignored until
  // BeginFrame.
  _target = nullptr;
}

void FoldingDrawSurface::Replay(const Call& call) {
  IDrawSurface& t = *_target;
  const std::span<const Vector2> points(_points.data() + call.from, call.count);
  switch (call.kind) {
    case Kind::Clear:
      t.Clear(call.colors[0]);
      break;
    case Kind::FillRect:
      t.FillRect(call.rect, call.colors[0]);
      break;
    case Kind::FillCircle:
      t.FillCircle(call.at, call.radius, call.colors[0]);
      break;
    case Kind::StrokePolyline:
      t.StrokePolyline(points, call.width, call.colors[0], call.closed);
      break;
    case Kind::DrawText:
      t.DrawText(std::string_view(_text).substr(call.from, call.count), call.at, call.size, call.colors[0],
                 call.align);
      break;
    case Kind::FillRoundedRect:
      t.FillRoundedRect(call.rect, call.radius, call.colors[0], call.colors[1]);
      break;
    case Kind::StrokeCircle:
      t.StrokeCircle(call.at, call.radius, call.width, call.colors[0]);
      break;
    case Kind::StrokeTube:
      t.StrokeTube(points, call.width, {call.colors[0], call.colors[1], call.colors[2]}, call.closed);
      break;
    case Kind::FillBulb:
      t.FillBulb(call.at, call.radius, call.colors[0], call.colors[1], call.colors[2]);
      break;
  }
}

}  // namespace engine
