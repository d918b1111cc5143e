// Snapshots: taking, applying, interpolating, exact and approximate equality, the hash and the text.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "framework/core/StandardErrors.h"
#include "tests/support/EngineFixture.h"
#include "utility/snapshots/SnapshotExtensions.h"

namespace Vantro::Keldra::Common::Snapshotting {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
// Used for the NaN cases of the text, equality and hash tests, where a NaN has to be printed as a
// word, count as equal to itself and hash alike in its different bit forms.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Lies outside the valid values 0 and 1 of Space. Its number is tied to OutOfRangeParameter, which
// searches the error text for "Actual value was 5.", so the two have to change together.
const Space kBadSpace = static_cast<Space>(5);

// Compares each component with an absolute tolerance, for world values that pass through the
// parent's rotation, where rounding rules out exact equality.
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// The parameter an argument-out-of-range error of `call` names; empty when nothing is raised.
template <typename F>
std::string OutOfRangeParameter(F&& call) {
  // Catches just the argument-out-of-range error. Another exception type escapes and fails the
  // test, so a wrong error cannot be mistaken for a missing one.
  try {
    call();
  } catch (const Core::ArgumentOutOfRangeError& e) {
    EXPECT_NE(std::string(e.what()).find("Actual value was 5."), std::string::npos) << e.what();
    return e.ParamName();
  }
  // Reached when the call returned normally; the empty name then fails the caller's comparison
  // with the expected parameter.
  return {};
}

TEST(SnapshotTextTest, TheDefaultFormIsOneDecimalInvariant) {
  EXPECT_EQ(Snapshot().ToString(),
            "Snapshot[ P: (0.0, 0.0, 0.0) | R: (0.0, 0.0, 0.0, 1.0) | S: (1.0, 1.0, 1.0) ]");
  // 1234.5 and -0.25 are exact in binary, so -0.25 is a true half at one decimal, and its -0.3
  // shows rounding away from zero rather than to the even digit, which would give -0.2.
  const Snapshot s({1234.5f, -0.25f, 2}, {0, 0, 0, 1}, {1, kNaN, std::numeric_limits<float>::infinity()});
  EXPECT_EQ(s.ToString(""), s.ToString("F1"));
  EXPECT_EQ(s.ToString(),
            "Snapshot[ P: (1234.5, -0.3, 2.0) | R: (0.0, 0.0, 0.0, 1.0) | S: (1.0, NaN, Infinity) ]");
  const Snapshot p({1234.5f, 0.1f, -2}, {}, {});
  struct Case {
    const char* format;
    const char* position;
  };
  const Case cases[] = {
      {"F2", "(1234.50, 0.10, -2.00)"},
      {"F0", "(1235, 0, -2)"},  // halves away from zero
      {"F", "(1234.50, 0.10, -2.00)"},
      {"N1", "(1,234.5, 0.1, -2.0)"},
      {"E2", "(1.23E+003, 1.00E-001, -2.00E+000)"},
      {"e1", "(1.2e+003, 1.0e-001, -2.0e+000)"},
      {"G", "(1234.5, 0.1, -2)"},
      {"R", "(1234.5, 0.1, -2)"},
  };
  for (const Case& c : cases) {
    const std::string text = p.ToString(c.format);
    // "Snapshot[ P: " is 13 characters long, so this cuts out the position from its opening
    // bracket up to the separator before the rotation. A change to the text layout has to be
    // followed here.
    EXPECT_EQ(text.substr(13, text.find(" | R") - 13), c.position) << c.format;
  }
  // An unsupported letter, a three-digit precision, a precision that is no number and a lone
  // symbol are refused with an exception instead of falling back to the default form.
  for (const char* bad : {"X1", "F123", "Fx", "%"})
    EXPECT_THROW((void)p.ToString(bad), std::invalid_argument) << bad;
}

TEST(SnapshotEqualityTest, EqualsIsExactAndTheOperatorApproximate) {
  const Snapshot a({1, 2, 3}, Quaternion::Euler(0, 30, 0), {1, 1, 1});
  // The offset is a few float steps above 1, enough to make Equals fail, while the operator still
  // accepts it. Together with the 1.001 cases below this places the operator's tolerance between
  // about 1e-6 and 1e-3.
  const Snapshot nearA = a.WithPosition({1.000001f, 2, 3});
  EXPECT_TRUE(a == nearA);
  EXPECT_FALSE(a.Equals(nearA));
  EXPECT_TRUE(a != a.WithPosition({1.001f, 2, 3}));
  EXPECT_TRUE(a != a.WithScale({1, 1, 1.001f}));
  EXPECT_TRUE(a == a.WithScale({1, 1, 1.000001f}));
  const Quaternion q = a.Rotation();
  // Negating all four components describes the same orientation, yet the operator must report a
  // difference, so it cannot be replaced by a comparison of angles.
  EXPECT_TRUE(a != a.WithRotation({-q.x, -q.y, -q.z, -q.w})) << "the same rotation with the opposite sign";

  const Snapshot withNaN({0, 0, 0}, {kNaN, 0, 0, 1}, {1, 1, 1});
  EXPECT_TRUE(withNaN.Equals(withNaN.Clone())) << "a NaN component equals itself";
  EXPECT_FALSE(withNaN == withNaN);
  // The negated NaN has another bit pattern. Since Equals treats NaNs as equal, the hash has to
  // bring them to one form first, or equal snapshots would land in different buckets.
  EXPECT_EQ(withNaN.GetHashCode(), Snapshot({0, 0, 0}, {-kNaN, 0, 0, 1}, {1, 1, 1}).GetHashCode());
  // Minus zero equals zero but differs from it in the sign bit, so a hash made straight from the
  // bits would break the rule that equal snapshots hash alike.
  const Snapshot zero, minusZero({-0.0f, 0, 0}, {}, {1, 1, 1});
  EXPECT_TRUE(zero.Equals(minusZero));
  EXPECT_EQ(zero.GetHashCode(), minusZero.GetHashCode());
}

TEST(SnapshotEqualityTest, TheHashMixesThePartsWith397) {
  // h(P) * 397 ^ h(R), * 397 ^ h(S), with each vector's parts hashed as x ^ y << 2 ^ z >> 2 (and
  // ^ w >> 1 for the rotation), a float's hash being its bits; worked out independently.
  EXPECT_EQ(Snapshot({1, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}).GetHashCode(), 1595932672);
  EXPECT_EQ(Snapshot({1.5f, -2, -3.25f}, {0, 0.70710677f, 0, 0.70710677f}, {2, 2, -1}).GetHashCode(),
            -251398735);
  // By hand: h(P) is 0 and h(R) is 0x3F800000 >> 1 = 0x1FC00000. Times 397 in 32 bits that is
  // 0x3CC00000; xor h(S) = 0xCE600000 gives 0xF2A00000, which is -224395264 as a signed integer.
  EXPECT_EQ(Snapshot().GetHashCode(), -224395264);
}

TEST(SnapshotLerpTest, PositionAndScaleLinearRotationSphericalFractionClamped) {
  const Snapshot a({0, 0, 0}, Quaternion::Identity(), {1, 1, 1});
  const Snapshot b({10, 0, 0}, Quaternion::Euler(0, 0, 90), {3, 3, 3});
  // The fraction 2 is clamped to 1. Putting the interpolated rotation into b leaves position and
  // scale as the parts compared exactly, so rounding in the spherical step cannot fail the check.
  EXPECT_TRUE(Snapshot::Lerp(a, b, 2).Equals(b.WithRotation(Snapshot::Lerp(a, b, 2).Rotation())));
  EXPECT_EQ(Snapshot::Lerp(a, b, 2).Position(), b.Position());
  EXPECT_EQ(Snapshot::Lerp(a, b, -1).Scale(), a.Scale());
  EXPECT_TRUE(Snapshot::Lerp(a, b, -1) == a);
  const Snapshot half = a.LerpTowards(b, 0.5f);
  EXPECT_EQ(half.Position(), (Vector3{5, 0, 0}));
  EXPECT_EQ(half.Scale(), (Vector3{2, 2, 2}));
  EXPECT_NEAR(half.Rotation().EulerAngles().z, 45, 1e-3f);
  EXPECT_TRUE(Snapshot::Lerp(a, b, 1) == b);
}

// Places a child under a parent that is moved, turned and scaled, so local and world values differ
// in each property. The child's local (1, 0, 0) is doubled to (2, 0, 0), turned by 90 degrees to
// (0, 2, 0) and moved to (10, 2, 0); its scale 3 becomes 6 in the world.
class SnapshotTransformTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    parent = GameObject::Create("Parent")->transform();
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    parent->SetLocalScale({2, 2, 2});
    child = GameObject::Create("Child")->transform();
    child->SetParent(parent, false);
    child->SetLocalPosition({1, 0, 0});
    child->SetLocalScale({3, 3, 3});
  }
  engine::Transform* parent = nullptr;
  engine::Transform* child = nullptr;
};

TEST_F(SnapshotTransformTest, TakingReadsEachPropertyInItsSpace) {
  const Snapshot local = SnapshotExtensions::TakeSnapshot(child, Space::Self);
  EXPECT_EQ(local.Position(), (Vector3{1, 0, 0}));
  EXPECT_EQ(local.Scale(), (Vector3{3, 3, 3}));
  // With false as the last argument the scale is read in the world like the rest; with true, as
  // further down, the child's own scale is kept although position and rotation are world values.
  const Snapshot world = SnapshotExtensions::TakeSnapshot(child, Space::World, false);
  ExpectNear(world.Position(), {10, 2, 0});  // 1 along the parent's rotated, doubled x axis
  EXPECT_EQ(world.Scale(), (Vector3{6, 6, 6})) << "the world scale: doubled by the parent";
  EXPECT_NEAR(world.Rotation().EulerAngles().z, 90, 1e-3f);
  EXPECT_EQ(Snapshot(child, Space::World, true).Scale(), (Vector3{3, 3, 3})) << "its own scale";
  // Gives each property its own space, in the order position, rotation, scale. The rotation is
  // read locally and is therefore the identity, although the child is turned by 90 degrees in the
  // world.
  const Snapshot mixed(child->gameObject(), Space::World, Space::Self, Space::World);
  ExpectNear(mixed.Position(), {10, 2, 0});
  EXPECT_EQ(mixed.Rotation(), Quaternion::Identity());
  EXPECT_EQ(mixed.Scale(), (Vector3{6, 6, 6}));

  EXPECT_EQ(OutOfRangeParameter([&] { Snapshot(child, kBadSpace, Space::Self); }), "positionGetSpace");
  EXPECT_EQ(OutOfRangeParameter([&] { Snapshot(child, Space::Self, kBadSpace); }), "rotationGetSpace");
  EXPECT_EQ(OutOfRangeParameter([&] { Snapshot(child, Space::Self, Space::Self, kBadSpace); }),
            "scaleGetSpace");
  EXPECT_EQ(OutOfRangeParameter([&] { (void)SnapshotExtensions::TakeSnapshot(child, kBadSpace); }),
            "positionGetSpace");
  EXPECT_THROW(Snapshot(static_cast<engine::Transform*>(nullptr), Space::Self),
               engine::MissingReferenceError);
}

TEST_F(SnapshotTransformTest, ApplyingWritesTheEnabledPropertiesInTheirSpaces) {
  const Snapshot target({12, 0, 0}, Quaternion::Euler(0, 0, 90), {5, 5, 5});
  SnapshotExtensions::SetFromSnapshot(child, target, Space::World);
  ExpectNear(child->position(), {12, 0, 0});
  // A quaternion and its negative are the same rotation, so the identity may come out with w near
  // 1 or -1; hence the absolute value.
  EXPECT_NEAR(std::fabs(child->localRotation().w), 1, 1e-5f) << "the parent already turns it by 90";
  EXPECT_EQ(child->localScale(), (Vector3{5, 5, 5})) << "scale is always local";

  // Switches position and scale off and leaves rotation on. The snapshot's position and scale
  // differ from the child's present ones, so a write that ignored the switches would show.
  SnapshotExtensions::SetFromSnapshot(child, Snapshot({7, 7, 7}, {}, {1, 1, 1}), false, Space::Self, true,
                                      Space::Self, false);
  ExpectNear(child->position(), {12, 0, 0});  // position left alone
  EXPECT_EQ(child->localRotation(), Quaternion::Identity());
  EXPECT_EQ(child->localScale(), (Vector3{5, 5, 5}));

  SnapshotExtensions::SetPositionFromSnapshot(child, Snapshot({7, 7, 7}, {}, {}), Space::Self);
  EXPECT_EQ(child->localPosition(), (Vector3{7, 7, 7}));
  SnapshotExtensions::SetLocalScaleFromSnapshot(child, Snapshot({}, {}, {4, 4, 4}));
  EXPECT_EQ(child->localScale(), (Vector3{4, 4, 4}));
  SnapshotExtensions::SetRotationFromSnapshot(child, Snapshot({}, Quaternion::Identity(), {}), Space::World);
  EXPECT_NEAR(child->rotation().EulerAngles().z, 0, 1e-3f);

  // The position space is valid and would write (12, 0, 0). That the child stays at (7, 7, 7)
  // shows that both spaces are checked before the first write.
  EXPECT_EQ(OutOfRangeParameter([&] { target.SetTransform(child, true, Space::Self, true, kBadSpace); }),
            "rotationSetSpace");
  EXPECT_EQ(child->localPosition(), (Vector3{7, 7, 7})) << "a bad space changes nothing";
  EXPECT_EQ(OutOfRangeParameter([&] { target.SetTransform(child, kBadSpace); }), "setSpace");
}

TEST_F(SnapshotTransformTest, InterpolationTowardsASnapshotMovesAndReturns) {
  const Snapshot target({3, 0, 0}, Quaternion::Euler(0, 0, 90), {5, 5, 5});
  // Half way from local x 1 to 3 is 2. The call moves the child and returns the value it reached,
  // so the later steps start from what the earlier ones left.
  EXPECT_EQ(SnapshotExtensions::LerpPosition(child, target, 0.5f, Space::Self), (Vector3{2, 0, 0}));
  ExpectNear(SnapshotExtensions::LerpPosition(child, Snapshot({14, 0, 0}, {}, {}), 2, Space::World),
             {14, 0, 0});
  ExpectNear(child->position(), {14, 0, 0});
  EXPECT_NEAR(SnapshotExtensions::SlerpRotation(child, target, 0.5f, Space::Self).EulerAngles().z, 45, 1e-3f);
  // Starts from the fixture's scale 3, as nothing above changed it: half way to 5 is 4.
  EXPECT_EQ(SnapshotExtensions::LerpLocalScale(child, target, 0.5f), (Vector3{4, 4, 4}));

  SnapshotExtensions::Lerp(child, target, 1, Space::Self, false);
  EXPECT_EQ(child->localScale(), (Vector3{5, 5, 5}));
  ExpectNear(child->position(), {14, 0, 0});  // position was switched off
  EXPECT_NEAR(child->localRotation().EulerAngles().z, 90, 1e-3f);
  // Without further arguments position is included and taken as local, which gives the exact (3,
  // 0, 0).
  SnapshotExtensions::Lerp(child, target, 1);
  EXPECT_EQ(child->localPosition(), (Vector3{3, 0, 0}));

  EXPECT_EQ(OutOfRangeParameter([&] { SnapshotExtensions::LerpPosition(child, target, 1, kBadSpace); }),
            "space");
  EXPECT_EQ(OutOfRangeParameter(
                [&] { SnapshotExtensions::Lerp(child, target, 1, true, Space::Self, true, kBadSpace); }),
            "space");
  EXPECT_EQ(OutOfRangeParameter([&] { SnapshotExtensions::SlerpRotation(child, target, 1, kBadSpace); }),
            "space");
}

TEST(SnapshotDataTest, SnapshotsAndConfigsAreStoredByFieldName) {
  engine::ReadContext ctx("snapshot.json");
  Snapshot s;
  // The rotation is given as three Euler angles in degrees, not as four quaternion components.
  engine::Serde<Snapshot>::Read(engine::Json::parse(R"({"Position": [1, 2, 3], "Rotation": [0, 0, 90],
                                                        "Scale": [2, 2, 2]})"),
                                s, ctx);
  EXPECT_EQ(s.Position(), (Vector3{1, 2, 3}));
  EXPECT_NEAR(s.Rotation().EulerAngles().z, 90, 1e-3f);
  engine::WriteContext w;
  Snapshot again;
  engine::Serde<Snapshot>::Read(engine::Serde<Snapshot>::Write(s, w), again, ctx);
  // Uses the exact comparison, so writing and reading back must not lose even the last bit of a
  // component.
  EXPECT_TRUE(again.Equals(s));

  SnapshotTweenConfig config;
  engine::Serde<SnapshotTweenConfig>::Read(engine::Json::parse(R"({"Duration": 0.5, "PositionSpace": 0})"),
                                           config, ctx);
  EXPECT_EQ(config.Duration, 0.5f);
  EXPECT_EQ(config.PositionSpace, Space::World);
  EXPECT_EQ(config.RotationSpace, Space::Self) << "fields not given keep their construction values";
  try {
    engine::Serde<SnapshotTweenConfig>::Read(engine::Json::parse(R"({"RotationSpace": 2})"), config, ctx);
    ADD_FAILURE() << "a space of 2 was read";
  } catch (const engine::DataError& e) {
    EXPECT_NE(std::string(e.what()).find("2 is not a value of Space (0 to 1)"), std::string::npos)
        << e.what();
    EXPECT_NE(std::string(e.what()).find("snapshot.json"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace Vantro::Keldra::Common::Snapshotting
