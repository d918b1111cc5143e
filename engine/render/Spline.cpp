/*
 * Evaluates a smooth curve through control points by fraction of its length. Setters only mark the
 * caches stale; the next evaluation or length query rebuilds the cleaned points, then the sample
 * table, then the running lengths. An evaluation looks up the wanted distance in that table, turns
 * it into a segment and a parameter, and computes the exact curve point there. All of this happens
 * in local space with doubles, and the object's transform is applied last, so moving the object
 * needs no rebuild. The caches change inside const methods without a lock, so threads must not
 * share a stale spline.
 */
#include "engine/render/Spline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// Arithmetic on the spline's double-precision points (templates, as the point type is private).
template <typename P>
P Sub(P a, P b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
template <typename P>
P Add(P a, P b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
template <typename P>
P Mul(P a, double s) {
  return {a.x * s, a.y * s, a.z * s};
}
template <typename P>
double Dist(P a, P b) {
  P d = Sub(a, b);
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}
template <typename P>
P Mix(P a, double wa, P b, double wb) {  // a * wa + b * wb
  return Add(Mul(a, wa), Mul(b, wb));
}
template <typename P>
bool Same(const P& a, const P& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool Finite(Vector3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void Spline::SetPoints(std::vector<Vector3> points) {
  _points = std::move(points);
  _dirty = true;
}

void Spline::SetClosed(bool closed) {
  _closed = closed;
  _dirty = true;
}

// Counts from the cleaned points, not the configured ones: 4 points give 3 segments when open and
// 4 when closed, the extra one joining the last point to the first.
int Spline::SegmentCount() const {
  int n = static_cast<int>(_curve.size());
  if (n < 2) return 0;
  return _closed ? n : n - 1;
}

// Order matters: SegmentCount and EvaluateSegment both read _curve, so it must be complete before
// the table is filled. With fewer than two usable points the table and the lengths stay empty,
// which the callers check for.
void Spline::Rebuild() const {
  _dirty = false;
  _curve.clear();
  size_t dropped = 0;
  for (const Vector3& v : _points) {
    if (!Finite(v)) {
      ++dropped;
      continue;
    }
    Point p{v.x, v.y, v.z};
    // A repeated point would make a chord of length zero, and EvaluateSegment divides by knot
    // distances taken from the chords.
    if (!_curve.empty() && Same(_curve.back(), p)) continue;
    _curve.push_back(p);
  }
  // When closed, the last point is followed by the first, so an equal pair there is a zero chord
  // too. One removal is enough: the new last point differs from the one removed, and so from the
  // first.
  if (_closed && _curve.size() > 1 && Same(_curve.front(), _curve.back())) _curve.pop_back();
  if (dropped > 0)
    Log::WarningF("Spline on '{}': {} control point(s) that are not finite numbers are left out",
                  gameObject() ? gameObject()->Name() : std::string("(detached)"), dropped);

  _table.clear();
  _cumulative.clear();
  int segments = SegmentCount();
  if (segments == 0) return;
  _table.reserve(static_cast<size_t>(segments * kSamplesPerSegment + 1));
  _cumulative.reserve(_table.capacity());
  for (int s = 0; s < segments; ++s)
    for (int k = (s == 0 ? 0 : 1); k <= kSamplesPerSegment; ++k) {
      Point p = EvaluateSegment(s, static_cast<double>(k) / kSamplesPerSegment).position;
      double length = _table.empty() ? 0.0 : _cumulative.back() + Dist(p, _table.back());
      _table.push_back(p);
      _cumulative.push_back(length);
    }
}

// Needs at least two cleaned points and a valid segment. The curve runs from p1 to p2, while p0
// and p3 only shape how it bends: u = 0 gives p1 and u = 1 gives p2.
Spline::Sample Spline::EvaluateSegment(int segment, double u) const {
  const int n = static_cast<int>(_curve.size());
  auto point = [&](int i) { return _curve[static_cast<size_t>(i)]; };
  auto at = [&](int i) -> Point {
    if (_closed) return point(((i % n) + n) % n);
    // Open ends: mirror the neighbour, so the curve leaves its end points in a straight line.
    if (i < 0) return Sub(Mul(point(0), 2), point(1));
    if (i >= n) return Sub(Mul(point(n - 1), 2), point(n - 2));
    return point(i);
  };
  Point p0 = at(segment - 1), p1 = at(segment), p2 = at(segment + 1), p3 = at(segment + 2);
  // Centripetal knots: spacing is the square root of the chord length. Every chord is non-zero,
  // since repeated points were removed and a mirrored point never equals its end point.
  double t0 = 0;
  // Chords of 4, 9 and 4 give knots 0, 2, 5 and 7.
  double t1 = t0 + std::sqrt(Dist(p1, p0));
  double t2 = t1 + std::sqrt(Dist(p2, p1));
  double t3 = t2 + std::sqrt(Dist(p3, p2));
  // Only the middle knot interval is used: with knots 2 and 5, u = 0.5 gives t = 3.5.
  double t = t1 + (t2 - t1) * u;

  // Barry-Goldman pyramid, with its derivative by the product rule.
  Point a1 = Mix(p0, (t1 - t) / (t1 - t0), p1, (t - t0) / (t1 - t0));
  Point a2 = Mix(p1, (t2 - t) / (t2 - t1), p2, (t - t1) / (t2 - t1));
  Point a3 = Mix(p2, (t3 - t) / (t3 - t2), p3, (t - t2) / (t3 - t2));
  Point da1 = Mul(Sub(p1, p0), 1 / (t1 - t0));
  Point da2 = Mul(Sub(p2, p1), 1 / (t2 - t1));
  Point da3 = Mul(Sub(p3, p2), 1 / (t3 - t2));
  Point b1 = Mix(a1, (t2 - t) / (t2 - t0), a2, (t - t0) / (t2 - t0));
  Point b2 = Mix(a2, (t3 - t) / (t3 - t1), a3, (t - t1) / (t3 - t1));
  // The first term comes from the changing weights, the second from the movement of a1 and a2
  // themselves.
  Point db1 = Add(Mul(Sub(a2, a1), 1 / (t2 - t0)), Mix(da1, (t2 - t) / (t2 - t0), da2, (t - t0) / (t2 - t0)));
  Point db2 = Add(Mul(Sub(a3, a2), 1 / (t3 - t1)), Mix(da2, (t3 - t) / (t3 - t1), da3, (t - t1) / (t3 - t1)));
  Point c = Mix(b1, (t2 - t) / (t2 - t1), b2, (t - t1) / (t2 - t1));
  Point dc = Add(Mul(Sub(b2, b1), 1 / (t2 - t1)), Mix(db1, (t2 - t) / (t2 - t1), db2, (t - t1) / (t2 - t1)));
  return {c, dc};
}

// The early returns for zero and one point must precede the table lookup, as _cumulative is empty
// in both cases. From two points on it has at least 33 entries, so back() and size() - 2 are
// valid.
Spline::Sample Spline::EvaluateAt(double t) const {
  if (_dirty) Rebuild();
  if (_curve.empty()) return {};
  if (_curve.size() == 1) return {_curve.front(), {}};
  if (!(t > 0)) t = 0;  // NaN too
  if (t > 1) t = 1;
  const double total = _cumulative.back();
  const int segments = SegmentCount();
  if (!(total > 0)) return EvaluateSegment(0, 0);
  // Find the chord holding the wanted distance, then the parameter inside it by linear inversion.
  double wanted = t * total;
  // Finds the last sample at or before the wanted distance. If samples 40 and 41 lie at 10 and 12
  // and 11 is wanted, k is 40 and f is 0.5, so global is 40.5 / 32 = 1.265625: segment 1 at u =
  // 0.265625.
  auto it = std::upper_bound(_cumulative.begin(), _cumulative.end(), wanted);
  size_t k = it == _cumulative.begin() ? 0 : static_cast<size_t>(it - _cumulative.begin()) - 1;
  // At t = 1 the search ends on the last sample, which starts no chord; stepping back one gives f
  // = 1 there.
  k = std::min(k, _cumulative.size() - 2);
  double span = _cumulative[k + 1] - _cumulative[k];
  double f = span > 0 ? std::clamp((wanted - _cumulative[k]) / span, 0.0, 1.0) : 0.0;
  double global = (static_cast<double>(k) + f) / kSamplesPerSegment;  // in segments
  // The curve's end gives global equal to the segment count, so it is taken as u = 1 of the last
  // segment.
  int segment = std::min(static_cast<int>(global), segments - 1);
  return EvaluateSegment(segment, std::clamp(global - segment, 0.0, 1.0));
}

Vector3 Spline::ToWorld(const Point& local) const {
  Vector3 v{static_cast<float>(local.x), static_cast<float>(local.y), static_cast<float>(local.z)};
  const Transform* t = transform();
  return t ? t->TransformPoint(v) : v;
}

Vector3 Spline::EvaluateLocalPosition(double t) const {
  Point p = EvaluateAt(t).position;
  return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

Vector3 Spline::EvaluatePosition(double t) const {
  return ToWorld(EvaluateAt(t).position);
}

// Moves a point one local unit along the curve and takes the difference of both world positions,
// so the object's translation cancels out while its rotation and scale still turn the direction. A
// single point has a zero derivative and returns zero.
Vector3 Spline::EvaluateTangent(double t) const {
  Sample s = EvaluateAt(t);
  double length = std::sqrt(s.derivative.x * s.derivative.x + s.derivative.y * s.derivative.y +
                            s.derivative.z * s.derivative.z);
  if (!(length > 0)) return Vector3::Zero();
  Point tip{s.position.x + s.derivative.x / length, s.position.y + s.derivative.y / length,
            s.position.z + s.derivative.z / length};
  Vector3 direction = ToWorld(tip) - ToWorld(s.position);
  float magnitude = direction.Magnitude();
  return magnitude > 0 ? direction / magnitude : Vector3::Zero();
}

double Spline::LocalLength() const {
  if (_dirty) Rebuild();
  return _cumulative.empty() ? 0.0 : _cumulative.back();
}

// Summed anew on each call, since the transform can change without marking the spline dirty.
// LocalLength can read the stored total instead.
double Spline::Length() const {
  if (_dirty) Rebuild();
  double length = 0;
  for (size_t i = 1; i < _table.size(); ++i)
    length += (ToWorld(_table[i]) - ToWorld(_table[i - 1])).Magnitude();
  return length;
}

// Both fields go through the setters, so loaded values mark the caches stale just as calls from
// code do.
void Spline::DescribeFields(Fields<Spline>& f) {
  f.Property<std::vector<Vector3>>(
       "points", [](const Spline& s) { return s.points(); },
       [](Spline& s, std::vector<Vector3> points) { s.SetPoints(std::move(points)); })
      .Property<bool>(
          "closed", [](const Spline& s) { return s.closed(); },
          [](Spline& s, bool closed) { s.SetClosed(closed); });
}

}  // namespace engine
