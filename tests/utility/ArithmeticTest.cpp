// Modulo, moving towards zero, range conversion, signs, layer masks and vector helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <exception>
#include <limits>

#include "engine/Engine.h"
#include "engine/random/Random.h"
#include "framework/core/KeldraCommonException.h"
#include "framework/core/StandardErrors.h"
#include "utility/Extensions.h"
#include "utility/MathUtility.h"
#include "utility/Vector3Utility.h"

namespace Vantro::Keldra::Common::Utility {
namespace {

using namespace Extensions;
constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();

// The divisor's sign is ignored: -7 is 3 times -3 plus 2, so the result is 2 and not -1.
TEST(ModuloTest, IntegerResultsLieInZeroToTheDivisorsMagnitude) {
  struct Case {
    int num, mod, result;
  };
  // In the larger cases, -2^31 is -2 times kMax plus 2^31 - 2, hence kMax - 1, and -5 plus 2^31 is
  // 2147483643. The smallest int divided by -1 has no 32-bit quotient, so even its remainder is
  // undefined in int arithmetic.
  const Case cases[] = {
      {-1, 5, 4},
      {7, -3, 1},
      {7, 3, 1},
      {-7, -3, 2},
      {0, 5, 0},
      {10, 5, 0},
      // Limits that overflow in 32 bits: the smallest int and moduli near the ends of the range.
      {kMin, -1, 0},
      {kMin, 1, 0},
      {kMin, kMax, kMax - 1},
      {kMax, kMin, kMax},
      {-5, kMin, 2147483643},
      {kMin, kMin, 0},
      {kMax, kMax, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ModuloNonNegative(c.num, c.mod), c.result) << c.num << " mod " << c.mod;
}

TEST(ModuloTest, FloatResultsLieInZeroToTheDivisorsMagnitude) {
  struct Case {
    float num, mod, result;
  };
  // For -7.5 the remainder is -2.5, and adding 5 gives 2.5. For -1e-8 adding 1 rounds to exactly
  // 1, which is outside the range, so 0 is expected. The sum of 3e38 and 3.4e38 would pass the
  // largest float and become infinity, so the modulus may not be added to a remainder that is
  // already positive.
  const Case cases[] = {
      {-7.5f, 5, 2.5f},  {7.5f, -5, 2.5f},
      {5, 5, 0},         {-1e-8f, 1, 0},           // a sum that rounds up to the modulus
      {1e-8f, 1, 1e-8f}, {3e38f, 3.4e38f, 3e38f},  // a sum that would overflow
  };
  for (const Case& c : cases)
    EXPECT_EQ(ModuloNonNegative(c.num, c.mod), c.result) << c.num << " mod " << c.mod;
  // Negative zero compares equal to zero, so only the sign bit can tell whether it was normalised.
  EXPECT_FALSE(std::signbit(ModuloNonNegative(-0.0f, 5.0f)));
  EXPECT_TRUE(std::isnan(ModuloNonNegative(std::numeric_limits<float>::infinity(), 5.0f)));
}

TEST(ModuloTest, AZeroDivisorRaisesTheFrameworksOutOfRangeError) {
  // Checks two layers: the outer exception's full message, and the inner exception that names the
  // parameter.
  auto expectZeroModulus = [](auto&& call) {
    try {
      call();
      ADD_FAILURE() << "no exception";
    } catch (const Core::KeldraCommonException& e) {
      EXPECT_STREQ(
          e.what(),
          "mod is out of range with a value of 0\nDetails: Right-hand side operand a modulo operation "
          "cannot be 0.");
      try {
        // The type behind an exception_ptr shows only when it is rethrown. An inner exception of
        // another type would escape the handler below and fail the test.
        std::rethrow_exception(e.InnerException());
      } catch (const Core::ArgumentOutOfRangeError& inner) {
        EXPECT_EQ(inner.ParamName(), "mod");
      }
    }
  };
  expectZeroModulus([] { (void)ModuloNonNegative(3, 0); });
  expectZeroModulus([] { (void)ModuloNonNegative(3.0f, 0.0f); });
  // The length of the list serves as the modulus, so an empty list ends in the same error.
  expectZeroModulus([] { (void)WrapIndex(std::vector<int>{}, 1); });
}

TEST(MoveTowardsTest, NeverCrossesZeroAndIgnoresNegativeSteps) {
  struct Case {
    float value, delta, result;
  };
  // A negative or NaN step leaves the value as it is, and an infinite step lands on zero. The last
  // case changes although its step is 0, because the near-zero test applies regardless of the
  // step.
  const Case cases[] = {
      {-0.5f, 2, 0},
      {3, -1, 3},
      {3, 1, 2},
      {-3, 1, -2},
      {0.5f, 0.5f, 0},
      {2, std::numeric_limits<float>::infinity(), 0},
      {2, std::numeric_limits<float>::quiet_NaN(), 2},
      {std::numeric_limits<float>::denorm_min(), 0, 0},  // approximately zero becomes exactly zero
  };
  for (const Case& c : cases)
    EXPECT_EQ(MoveTowardsZero(c.value, c.delta), c.result) << c.value << " by " << c.delta;
  // The step is a size without direction: 5 goes down and 1 goes up towards 3. A step of 10 stops
  // at the target and does not reach -5.
  EXPECT_EQ(MoveTowards(5, 3, 1), 4);
  EXPECT_EQ(MoveTowards(5, 3, 10), 3);
  EXPECT_EQ(MoveTowards(1, 3, 1), 2);
}

TEST(RangeTest, ConversionsAreUnclamped) {
  EXPECT_FLOAT_EQ(ConvertRange(5, 0, 10, 100, 200), 150);
  // 15 lies at 1.5 of the range 0 to 10, and 100 + 1.5 * 100 is 250, outside the target range.
  EXPECT_FLOAT_EQ(ConvertRange(15, 0, 10, 100, 200), 250);
  EXPECT_FLOAT_EQ(ConvertRangeFrom01(0.5f, 10, 20), 15);
  EXPECT_FLOAT_EQ(ConvertRangeTo01(25, 10, 20), 1.5f);
  // (5 - 10) / (20 - 10) is -0.5; values below the range give negative results.
  EXPECT_FLOAT_EQ(NormalizeRange(5, 10, 20), -0.5f);
  EXPECT_FLOAT_EQ(MathUtility::InverseLerpUnclamped(10, 20, 25), 1.5f);
  // Zero of either sign has the sign 0, and so does NaN, so a result of 0 does not prove that the
  // input was zero.
  const std::pair<float, float> signs[] = {{2, 1}, {-2, -1}, {0, 0}, {-0.0f, 0}, {std::nanf(""), 0}};
  for (const auto& [f, sign] : signs) EXPECT_EQ(MathUtility::Sign(f), sign) << f;
}

TEST(LayerMaskTest, RawLayersUseTheirLowFiveBitsAndShiftedLayersNeedEveryBit) {
  EXPECT_TRUE(ContainsLayerRaw(0b1010, 1));
  EXPECT_FALSE(ContainsLayerRaw(0b1010, 0));
  EXPECT_TRUE(ContainsLayerRaw(kMin, 31));
  // 33 is 100001 in binary and its low five bits are 1, so this asks for layer 1.
  EXPECT_TRUE(ContainsLayerRaw(0b10, 33));
  EXPECT_TRUE(ContainsLayerRaw(kMin, -1)) << "-1 has the low bits of 31";
  // An empty mask requires no bit, so it is contained in any mask.
  EXPECT_TRUE(ContainsLayerShifted(0b1010, 0));
  EXPECT_TRUE(ContainsLayerShifted(0b1010, 0b1000));
  // 0b1100 needs bits 2 and 3, and 0b1010 has only bit 3; one shared bit is not enough.
  EXPECT_FALSE(ContainsLayerShifted(0b1010, 0b1100));
}

TEST(VectorExtensionsTest, ComponentsAreReplacedKeptOrClamped) {
  const engine::Vector3 v{1, 2, 3};
  EXPECT_EQ(WithX(v, 9), (engine::Vector3{9, 2, 3}));
  EXPECT_EQ(WithY(v, 9), (engine::Vector3{1, 9, 3}));
  EXPECT_EQ(WithZ(v, 9), (engine::Vector3{1, 2, 9}));
  EXPECT_EQ(WithY(engine::Vector2{1, 2}, 5), (engine::Vector2{1, 5}));
  EXPECT_EQ(OnlyX(v), (engine::Vector3{1, 0, 0}));
  EXPECT_EQ(OnlyY(v), (engine::Vector3{0, 2, 0}));
  EXPECT_EQ(OnlyZ(v), (engine::Vector3{0, 0, 3}));
  EXPECT_EQ(Clamp(engine::Vector2{-2, 0.5f}, -1, 1), (engine::Vector2{-1, 0.5f}));
  EXPECT_EQ(ClampNeg1Pos1(engine::Vector2{3, -3}), (engine::Vector2{1, -1}));
  EXPECT_EQ(WithAlpha(engine::Color{0.1f, 0.2f, 0.3f, 1}, 0.5f), (engine::Color{0.1f, 0.2f, 0.3f, 0.5f}));
  EXPECT_EQ(Vector3Utility::Divide({1, 4, 9}, {1, 2, 3}), (engine::Vector3{1, 2, 3}));
  EXPECT_EQ(Vector3Utility::MaxValue.y, std::numeric_limits<float>::max());
  // The lowest value is the negated maximum, since numeric_limits<float>::min() is the smallest
  // positive normal number.
  EXPECT_EQ(Vector3Utility::MinValue.z, -std::numeric_limits<float>::max());
}

TEST(VectorExtensionsTest, RandomXZPointsFillTheUnitDiscEvenly) {
  engine::EngineOptions options;
  // A fixed seed makes the draws repeatable, so the statistical bounds below cannot fail by chance
  // from run to run.
  options.randomSeed = 1234;
  engine::Engine running(std::move(options));
  double sumSquares = 0;
  int quadrants[4] = {};
  constexpr int kDraws = 4000;
  for (int i = 0; i < kDraws; ++i) {
    const engine::Vector3 p = Vector3Utility::GetRandomXZUnit();
    ASSERT_EQ(p.y, 0);
    const float r2 = p.x * p.x + p.z * p.z;
    // The small margin allows for rounding in the squares of points on the rim.
    ASSERT_LE(r2, 1.0f + 1e-6f);
    sumSquares += r2;
    // Negative x adds 1 and negative z adds 2, so a point with x < 0 and z >= 0 counts in quadrant
    // 1.
    ++quadrants[(p.x < 0 ? 1 : 0) + (p.z < 0 ? 2 : 0)];
  }
  // Even over the area: the mean squared radius of a uniform disc is 1/2 (1/3 if radii were uniform).
  EXPECT_NEAR(sumSquares / kDraws, 0.5, 0.03);
  // Each quadrant should get about 1000 of the 4000 draws, give or take 200.
  for (int q : quadrants) EXPECT_NEAR(q, kDraws / 4, kDraws / 20);
}

}  // namespace
}  // namespace Vantro::Keldra::Common::Utility
