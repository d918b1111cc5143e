/*
 * Checks a spline's positions, unit tangents and lengths against values that can be worked out by
 * hand. The fixture's factory builds each spline on an object of its own, and the tests then query
 * it at a fraction t of its arc length, where 0 is the start and 1 the end. Simple shapes (a line,
 * a symmetric arch, a closed square) keep the expected points exact, while one irregular curve is
 * tested through its spacing alone. The later tests move the object, replace the points, or pass
 * in too few, repeated or NaN points.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Spline.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class RenderSplineTest : public testsupport::EngineTest {
 protected:
  Spline* MakeSpline(std::vector<Vector3> points, bool closed = false) {
    auto* spline = GameObject::Create("Spline")->AddComponent<Spline>();
    spline->SetPoints(std::move(points));
    spline->SetClosed(closed);
    return spline;
  }
};

// Comparing axis by axis makes a failure name the axis that is off. A NaN component fails too,
// since no comparison with NaN holds.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct PositionCase {
  const char* name;
  std::vector<Vector3> points;
  bool closed;
  double t;
  Vector3 expected;
  float tolerance;
};

TEST_F(RenderSplineTest, PositionsAtFractionsOfTheArcLength) {
  const std::vector<Vector3> straight{{0, 0, 0}, {10, 0, 0}};
  // Unevenly spaced points on a line: by arc length the middle is at x = 5, not at the middle point.
  const std::vector<Vector3> uneven{{0, 0, 0}, {1, 0, 0}, {10, 0, 0}};
  // A symmetric arch: the halfway point is its apex.
  const std::vector<Vector3> arch{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
  // Closing the square adds a fourth side from (0, 1) back to (0, 0). Half of the four equal sides
  // then ends at (1, 1), and t = 1 is the start again.
  const std::vector<Vector3> square{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const PositionCase cases[] = {
      {"straight start", straight, false, 0.0, {0, 0, 0}, 1e-5f},
      {"straight middle", straight, false, 0.5, {5, 0, 0}, 1e-4f},
      {"straight quarter", straight, false, 0.25, {2.5f, 0, 0}, 1e-3f},
      {"straight end", straight, false, 1.0, {10, 0, 0}, 1e-5f},
      {"straight below 0 clamps", straight, false, -0.5, {0, 0, 0}, 1e-5f},
      {"straight above 1 clamps", straight, false, 1.7, {10, 0, 0}, 1e-5f},
      {"straight NaN reads as 0", straight, false, std::nan(""), {0, 0, 0}, 1e-5f},
      {"uneven middle by length", uneven, false, 0.5, {5, 0, 0}, 2e-3f},
      {"uneven inner point", uneven, false, 0.1, {1, 0, 0}, 2e-3f},
      {"arch start", arch, false, 0.0, {0, 0, 0}, 1e-5f},
      {"arch apex", arch, false, 0.5, {1, 1, 0}, 1e-4f},
      {"arch end", arch, false, 1.0, {2, 0, 0}, 1e-5f},
      {"arch clamps", arch, false, 3.0, {2, 0, 0}, 1e-5f},
      {"closed start", square, true, 0.0, {0, 0, 0}, 1e-5f},
      {"closed returns to start", square, true, 1.0, {0, 0, 0}, 1e-4f},
      {"closed opposite corner", square, true, 0.5, {1, 1, 0}, 1e-3f},
  };
  for (const PositionCase& c : cases) {
    SCOPED_TRACE(c.name);
    Spline* spline = MakeSpline(c.points, c.closed);
    ExpectNear(spline->EvaluatePosition(c.t), c.expected, c.tolerance);
  }
}

TEST_F(RenderSplineTest, EqualFractionsCoverEqualDistancesOnACurve) {
  Spline* spline = MakeSpline({{0, 0, 0}, {1, 2, 0}, {3, 2.5f, 0}, {6, 0, 0}});
  const double total = spline->LocalLength();
  EXPECT_GT(total, 6.0) << "longer than the chord from start to end";
  constexpr int kSteps = 20;
  for (int i = 0; i < kSteps; ++i) {
    Vector3 a = spline->EvaluatePosition(static_cast<double>(i) / kSteps);
    Vector3 b = spline->EvaluatePosition(static_cast<double>(i + 1) / kSteps);
    // This measures the straight chord between neighbours, which is slightly shorter than the arc
    // of total / 20, hence the 2% tolerance. Stepping by control points instead of by length would
    // give uneven chords and fail.
    EXPECT_NEAR((b - a).Magnitude(), total / kSteps, total / kSteps * 0.02) << "step " << i;
  }
}

TEST_F(RenderSplineTest, TangentFollowsTheDirectionOfTravel) {
  Spline* straight = MakeSpline({{0, 0, 0}, {0, 5, 0}});
  // The segment is 5 long, yet the tangent has length 1: it is a direction, not a speed.
  ExpectNear(straight->EvaluateTangent(0.3), {0, 1, 0}, 1e-5f);
  Spline* arch = MakeSpline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
  ExpectNear(arch->EvaluateTangent(0.5), {1, 0, 0}, 1e-4f);
  // At a tenth of the way the arch is still climbing towards its apex, so both x and y grow.
  Vector3 rising = arch->EvaluateTangent(0.1);
  EXPECT_GT(rising.x, 0);
  EXPECT_GT(rising.y, 0);
  EXPECT_NEAR(rising.Magnitude(), 1.0f, 1e-5f);
}

TEST_F(RenderSplineTest, WorldPositionsAndLengthFollowTheTransform) {
  Spline* spline = MakeSpline({{0, 0, 0}, {10, 0, 0}});
  spline->transform()->SetLocalPosition({1, 2, 0});
  spline->transform()->SetLocalScale({2, 2, 2});
  // Scale applies before translation: the local middle (5, 0, 0) doubles to (10, 0, 0) and moves
  // by (1, 2, 0) to (11, 2, 0). The local queries below ignore the transform.
  ExpectNear(spline->EvaluatePosition(0.5), {11, 2, 0}, 1e-4f);
  ExpectNear(spline->EvaluateLocalPosition(0.5), {5, 0, 0}, 1e-4f);
  EXPECT_NEAR(spline->LocalLength(), 10.0, 1e-6);
  EXPECT_NEAR(spline->Length(), 20.0, 1e-4);
}

TEST_F(RenderSplineTest, ChangedPointsAreUsedAtTheNextEvaluation) {
  Spline* spline = MakeSpline({{0, 0, 0}, {10, 0, 0}});
  // Evaluating before the change matters: it gives the spline the chance to keep results for the
  // old points, which the checks after SetPoints would then expose.
  ExpectNear(spline->EvaluatePosition(1), {10, 0, 0}, 1e-5f);
  spline->SetPoints({{0, 0, 0}, {0, 4, 0}});
  ExpectNear(spline->EvaluatePosition(1), {0, 4, 0}, 1e-5f);
  EXPECT_NEAR(spline->LocalLength(), 4.0, 1e-6);
}

TEST_F(RenderSplineTest, DegenerateSplinesEvaluateWithoutFault) {
  Spline* empty = MakeSpline({});
  // An offset other than zero tells the object's position apart from a plain zero result.
  empty->transform()->SetLocalPosition({3, 4, 0});
  {
    SCOPED_TRACE("no points: the object's own position");
    ExpectNear(empty->EvaluatePosition(0.5), {3, 4, 0}, 1e-6f);
  }
  EXPECT_EQ(empty->Length(), 0.0);
  // With no direction to normalise, the tangent is exactly zero rather than NaN.
  EXPECT_EQ(empty->EvaluateTangent(0.5), Vector3::Zero());

  Spline* single = MakeSpline({{1, 1, 0}});
  ExpectNear(single->EvaluatePosition(0.7), {1, 1, 0}, 1e-6f);

  Spline* repeated = MakeSpline({{0, 0, 0}, {0, 0, 0}, {4, 0, 0}, {4, 0, 0}});
  {
    SCOPED_TRACE("repeated points count once");
    // Only the distinct points 0 and 4 add length, so the middle is at 2.
    ExpectNear(repeated->EvaluatePosition(0.5), {2, 0, 0}, 1e-4f);
  }

  const float nan = std::nanf("");
  // The NaN point is left out, which leaves a line from 0 to 2 with its middle at 1. The warning
  // carries the object's name and the number of points dropped.
  Spline* broken = MakeSpline({{0, 0, 0}, {nan, 0, 0}, {2, 0, 0}});
  ExpectNear(broken->EvaluatePosition(0.5), {1, 0, 0}, 1e-4f);
  EXPECT_TRUE(log->Contains(LogSeverity::Warning, "Spline on 'Spline': 1 control point(s)"));
}

}  // namespace
