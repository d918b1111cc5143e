/*
 * Checks the engine's random generator against fixed sequences, at the limits of its ranges and
 * through its JSON form. The generator is four 32-bit words that every draw shifts along, so a
 * test sets those words with InitState or SetState, draws, and compares values or the state left
 * behind. Tests on extreme results pick a state whose next draw can be worked out by hand. Loading
 * is split in two: StateFromJson validates text and returns an optional state, and SetState
 * installs it.
 */
#include "engine/random/Random.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "engine/log/Log.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

// Every test starts from the same sequence: a new engine seeded with 0.
class RandomTest : public testsupport::EngineTest {
 protected:
  // The base SetUp is not called; the engine is made here with a fixed seed instead, so tests that
  // draw without setting a state first still repeat exactly.
  void SetUp() override {
    EngineOptions options;
    options.randomSeed = 0;
    MakeEngine(std::move(options));
  }
};

// Expected words were worked out by hand (32-bit wrap-around) outside the code under test.
TEST_F(RandomTest, InitStateDerivesEachWordFromThePreviousOne) {
  struct Case {
    int seed;
    Random::State expected;
  };
  // The second word is the seed times 1812433253 plus 1, wrapped to 32 bits. Seed 1 gives
  // 1812433254. Seed -7 gives -12687032770, and adding 3 * 2^32 makes that 197869118.
  const Case cases[] = {
      {1, {1, 1812433254, 1900727103, -603986212}},
      {-7, {-7, 197869118, 1194376311, -2041116172}},
  };
  for (const Case& c : cases) {
    Random::InitState(c.seed);
    EXPECT_EQ(Random::GetState(), c.expected) << "seed " << c.seed;
  }
}

TEST_F(RandomTest, StepsFollowTheReferenceSequence) {
  Random::InitState(1);
  const uint32_t expected[] = {0xdbfff5aau, 0x8be31b0au, 0xacd72a7au, 0x883af03au, 0xac4c1632u};
  for (uint32_t value : expected) EXPECT_EQ(Random::NextUInt(), value);
  // The output is the new last word; the others shift down.
  EXPECT_EQ(Random::GetState(), (Random::State{-1948050678, -1395185030, -2009403334, -1404299726}));
}

TEST_F(RandomTest, IntegerRangeFollowsTheReferenceSequence) {
  Random::InitState(1);
  // Each value is min plus the draw modulo the span. The first draw for this seed, 0xdbfff5aa, is
  // 3690984874, which modulo 10 is 4.
  for (int value : {4, 8, 6, 2, 0, 6}) EXPECT_EQ(Random::Range(0, 10), value);
  // Reversed bounds count down from min: (2, 5].
  Random::InitState(1);
  // The span is 3 and the remainder is subtracted: 3690984874 modulo 3 is 1, so the first value is
  // 5 - 1 = 4. Min can come up and max cannot, as with bounds in rising order.
  for (int value : {4, 4, 3, 5, 3, 3}) EXPECT_EQ(Random::Range(5, 2), value);
}

TEST_F(RandomTest, IntegerRangeStaysWithinBoundsAndReachesEveryValue) {
  struct Case {
    int min, max;
    int lowest, highest;  // inclusive
  };
  const Case cases[] = {
      {-3, 4, -3, 3},
      {5, 2, 3, 5},
      {0, 1, 0, 0},
      {INT_MAX - 2, INT_MAX, INT_MAX - 2, INT_MAX - 1},
      {INT_MIN, INT_MIN + 3, INT_MIN, INT_MIN + 2},
  };
  for (const Case& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      int value = Random::Range(c.min, c.max);
      ASSERT_GE(value, c.lowest) << c.min << ".." << c.max;
      ASSERT_LE(value, c.highest) << c.min << ".." << c.max;
      seen.insert(value);
    }
    // The widest span here has seven values, so 2000 draws from the fixed seed are plenty to meet
    // each one. A missing value points to an end that is wrongly excluded.
    EXPECT_EQ(seen.size(), static_cast<size_t>(c.highest - c.lowest + 1)) << c.min << ".." << c.max;
  }
  // The widest span does not overflow; both halves of it are drawn.
  bool negative = false, positive = false;
  for (int i = 0; i < 200; ++i) {
    // The span of 2^32 - 1 does not fit in a signed int, so it has to be computed in unsigned or
    // wider arithmetic.
    int value = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(value, INT_MAX);
    (value < 0 ? negative : positive) = true;
  }
  EXPECT_TRUE(negative && positive);
}

TEST_F(RandomTest, EqualBoundsReturnMinWithoutDrawing) {
  Random::State before = Random::GetState();
  EXPECT_EQ(Random::Range(7, 7), 7);
  // An unchanged state proves that no draw was used, so a call with equal bounds does not shift
  // the sequence for later callers.
  EXPECT_EQ(Random::GetState(), before);
}

TEST_F(RandomTest, IntegerRangeRedrawsValuesThatWouldBiasTheModulo) {
  // Span 3 * 2^30: draws below 2^30 would map onto the lowest third twice as often. The first draw
  // from this state is 0 (rejected), the second 0x40400000.
  constexpr int kMax = 1073741824;  // INT_MIN + 3 * 2^30
  // The first draw has t = 0 and s3 = 0, so it is 0, below 2^30, and is rejected. The words shift
  // and s0 becomes 0x40000000. Its left shift by 11 falls out of 32 bits, so t stays 0x40000000,
  // and t ^ (t >> 8) is 0x40400000. This is below the span 0xC0000000 and is added to INT_MIN
  // unchanged.
  Random::SetState({0, 0x40000000, 6, 0});
  EXPECT_EQ(Random::Range(INT_MIN, kMax), INT_MIN + 0x40400000);
  // The last word is the latest draw, so this shows that exactly one redraw took place.
  EXPECT_EQ(Random::GetState().s3, 0x40400000);
}

TEST_F(RandomTest, FloatRangeReachesBothEndsExactly) {
  // With s3 = 0 the next draw is t ^ (t >> 8) with t = s0 ^ (s0 << 11); these s0 give 0x7FFFFF and 0.
  constexpr int32_t kAllOnesLowBits = -474187649;
  // As unsigned, s0 is 0xE3BC787F and s0 << 11 is 0xE3C3F800, so t is 0x7F807F. With t >> 8 =
  // 0x7F80 the draw is 0x7FFFFF, all 23 low bits set, which must map to exactly 1. The state is
  // set again before each call because every draw changes it.
  Random::SetState({kAllOnesLowBits, 5, 6, 0});
  EXPECT_EQ(Random::Value(), 1.0f);
  Random::SetState({kAllOnesLowBits, 5, 6, 0});
  EXPECT_EQ(Random::Range(2.5f, 7.1f), 7.1f);
  Random::SetState({kAllOnesLowBits, 5, 6, 0});
  EXPECT_EQ(Random::Range(-3.3f, -9.7f), -9.7f);

  Random::SetState({0, 5, 6, 0});
  EXPECT_EQ(Random::Value(), 0.0f);
  Random::SetState({0, 5, 6, 0});
  EXPECT_EQ(Random::Range(2.5f, 7.1f), 2.5f);
}

TEST_F(RandomTest, FloatRangeStaysWithinBounds) {
  struct Case {
    float min, max;
  };
  // The reversed case is why the bounds are sorted below. In the last case max - min overflows a
  // float to infinity, so a plain min + value * (max - min) would leave the range. A NaN would
  // fail the assertions too, since its comparisons are false.
  const Case cases[] = {{0.0f, 1.0f},
                        {-2.0f, 3.5f},
                        {4.0f, -4.0f},
                        {1.25f, 1.25f},
                        {-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()}};
  for (const Case& c : cases) {
    float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
    for (int i = 0; i < 5000; ++i) {
      float value = Random::Range(c.min, c.max);
      ASSERT_GE(value, lo);
      ASSERT_LE(value, hi);
    }
  }
}

TEST_F(RandomTest, StateRoundTripsThroughJsonAndReplaysTheSameDraws) {
  Random::InitState(1);
  EXPECT_EQ(Random::StateToJson(Random::GetState()).dump(),
            R"({"s0":1,"s1":1812433254,"s2":1900727103,"s3":-603986212})");

  // Moves on from the freshly seeded words, so the saved state is one from the middle of a
  // sequence.
  for (int i = 0; i < 3; ++i) (void)Random::NextUInt();
  Random::State saved = Random::GetState();
  std::string text = Random::StateToJson(saved).dump();
  // Drawn after the save, so these are the values that the restored state has to repeat.
  int first = Random::Range(0, 1000), second = Random::Range(0, 1000);

  // Moves the generator elsewhere, so the replay below can match only if the loaded state is
  // really installed.
  Random::InitState(99);
  std::string error;
  auto loaded = Random::StateFromJson(text, &error);
  // An assertion rather than an expectation, because the lines below dereference the optional.
  ASSERT_TRUE(loaded.has_value()) << error;
  EXPECT_EQ(*loaded, saved);
  Random::SetState(*loaded);
  EXPECT_EQ(Random::Range(0, 1000), first);
  EXPECT_EQ(Random::Range(0, 1000), second);
}

TEST_F(RandomTest, JsonAcceptsTheWholeSignedRangeAndIgnoresOtherMembers) {
  auto loaded = Random::StateFromJson(
      R"({"s3": 0, "s0": -2147483648, "s1": 2147483647, "s2": 12, "note": "saved by hand"})", nullptr);
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(*loaded, (Random::State{INT32_MIN, INT32_MAX, 12, 0}));
}

TEST_F(RandomTest, JsonRejectsMalformedStatesWithAMessageNamingTheFault) {
  struct Case {
    const char* text;
    const char* message;  // part of the error
  };
  // Members are checked from s0 on, so "{}" names s0. Notation counts as well as value: 1e3 is
  // parsed as floating point and refused although it equals 1000. 2147483648 is one past the
  // largest 32-bit signed integer. 18446744073709551616 is 2^64, too big for a 64-bit integer, so
  // the parser turns it into floating point and the error is about the type, not the range.
  const Case cases[] = {
      {"", "not valid JSON"},
      {"s0=1", "not valid JSON"},
      {R"({"s0":1,"s1":2,"s2":3,"s3":4)", "not valid JSON"},
      {R"({"s0":1,"s1":2,"s2":3,"s3":4} x)", "not valid JSON"},
      {"[1,2,3,4]", "expected a JSON object, got array"},
      {"42", "expected a JSON object, got number"},
      {"null", "expected a JSON object, got null"},
      {R"({"s0":1,"s1":2,"s3":4})", "member \"s2\" is missing"},
      {"{}", "member \"s0\" is missing"},
      {R"({"s0":1,"s1":"2","s2":3,"s3":4})", "member \"s1\" must be an integer, got string"},
      {R"({"s0":1,"s1":2,"s2":3.5,"s3":4})", "member \"s2\" must be an integer, got a fractional number"},
      {R"({"s0":1,"s1":2,"s2":3,"s3":1e3})", "member \"s3\" must be an integer, got a fractional number"},
      {R"({"s0":true,"s1":2,"s2":3,"s3":4})", "member \"s0\" must be an integer, got boolean"},
      {R"({"s0":null,"s1":2,"s2":3,"s3":4})", "member \"s0\" must be an integer, got null"},
      {R"({"s0":1,"s1":[2],"s2":3,"s3":4})", "member \"s1\" must be an integer, got array"},
      {R"({"s0":2147483648,"s1":2,"s2":3,"s3":4})",
       "member \"s0\" = 2147483648 is outside the 32-bit signed range"},
      {R"({"s0":1,"s1":-2147483649,"s2":3,"s3":4})", "member \"s1\" = -2147483649 is outside"},
      {R"({"s0":1,"s1":2,"s2":3,"s3":18446744073709551616})", "member \"s3\" must be an integer"},
      {R"({"s0":0,"s1":0,"s2":0,"s3":0})", "all four members are 0"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Random::StateFromJson(c.text, &error).has_value()) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " gave: " << error;
    // The error pointer is optional, so each rejection is run again without one.
    EXPECT_FALSE(Random::StateFromJson(c.text, nullptr).has_value()) << c.text;
  }
}

TEST_F(RandomTest, JsonSurvivesDeeplyNestedInput) {
  // A parser that called itself for each bracket could run out of stack here. The brackets are not
  // closed, so the right answer is an ordinary syntax error.
  std::string text(100000, '[');
  std::string error;
  EXPECT_FALSE(Random::StateFromJson(text, &error).has_value());
  EXPECT_NE(error.find("not valid JSON"), std::string::npos);
}

TEST_F(RandomTest, SetStateRefusesTheAllZeroState) {
  ScopedLogCapture log;
  Random::InitState(5);
  Random::State before = Random::GetState();
  // With all words 0, each draw is 0 and puts another 0 into the state, so the generator could not
  // leave it. The refusal keeps the previous state instead of choosing a new one.
  Random::SetState({});
  EXPECT_EQ(Random::GetState(), before);
  EXPECT_TRUE(log->Contains(LogSeverity::Warning, "all-zero state"));
}

}  // namespace
}  // namespace engine
