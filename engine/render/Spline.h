#pragma once
// A curve through control points, in the local space of its object.
//
// The curve is a centripetal Catmull-Rom spline: it passes through every point, and unlike the
// uniform kind it never forms cusps or loops between close points. An open spline's ends continue
// the first and last segment straight on (mirrored phantom points); a closed one wraps around.
//
// Fractions run from 0 (the first point) to 1 (the last point, or back at the first when closed)
// by arc length: equal steps of the fraction cover equal distances, so food sliding at a constant
// fraction per second moves at a constant speed, and a checkpoint at 0.5 is halfway along. Arc length
// comes from a table of kSamplesPerSegment chords per segment, rebuilt when the points change.
// Fractions outside 0..1 are clamped (NaN reads as 0). Consecutive equal points count once; points
// that are not finite are left out with a warning.
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/FieldsFwd.h"
#include "engine/math/Vector.h"

namespace engine {

class Spline final : public Component {
 public:
  static constexpr int kSamplesPerSegment = 32;

  [[nodiscard]] const std::vector<Vector3>& points() const { return _points; }
  void SetPoints(std::vector<Vector3> points);
  [[nodiscard]] bool closed() const { return _closed; }
  void SetClosed(bool closed);

  // World position at fraction t; with no points, the object's own position.
  [[nodiscard]] Vector3 EvaluatePosition(double t) const;
  [[nodiscard]] Vector3 EvaluateLocalPosition(double t) const;
  // Unit direction of travel in world space at fraction t; zero with fewer than two distinct points.
  [[nodiscard]] Vector3 EvaluateTangent(double t) const;
  // Length of the whole curve in world units (the object's scale applies) and in local units.
  [[nodiscard]] double Length() const;
  [[nodiscard]] double LocalLength() const;

  static void DescribeFields(Fields<Spline>& f);

 private:
  struct Point {
    double x = 0, y = 0, z = 0;
  };
  struct Sample {
    Point position;
    Point derivative;
  };

  void Rebuild() const;
  [[nodiscard]] int SegmentCount() const;
  // Position and derivative (by knot parameter) on segment `segment` at u in 0..1.
  [[nodiscard]] Sample EvaluateSegment(int segment, double u) const;
  [[nodiscard]] Sample EvaluateAt(double t) const;
  [[nodiscard]] Vector3 ToWorld(const Point& local) const;

  std::vector<Vector3> _points;
  bool _closed = false;

  mutable bool _dirty = true;
  mutable std::vector<Point> _curve;        // the points used: finite, no consecutive repeats
  mutable std::vector<Point> _table;        // curve positions at every sample
  mutable std::vector<double> _cumulative;  // arc length from the start to each sample
};

}  // namespace engine
