// Text forms: amounts, near-integers, signs, timers, prefixes and joined sequences.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "utility/Extensions.h"
#include "utility/Utils.h"

namespace Vantro::Keldra::Common::Utility {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(FormatNumberTest, AbbreviatesByPowersOfAThousand) {
  // Past T the suffix becomes two letters counted in base 26 from aa at 1e15. 1e93 lies 26 steps
  // of a thousand above that, hence ba, and the largest double, 179.8e306, lies 97 steps above it,
  // 3 * 26 + 19, hence dt. Infinity shares the text of the largest double, while NaN, negatives
  // and anything below one read 0, so 0.5 is not rounded up.
  const std::pair<double, const char*> cases[] = {
      {0.5, "0"},        {0, "0"},         {-5, "0"},         {1, "1"},
      {1.04, "1"},       {1.05, "1.1"},    {12.25, "12.3"},   {999, "999"},
      {1000, "1K"},      {1234, "1.2K"},   {1999, "2K"},      {2500000, "2.5M"},
      {1e9, "1B"},       {1.5e12, "1.5T"}, {1e15, "1aa"},     {1e18, "1ab"},
      {2.6e17, "260aa"}, {1e93, "1ba"},    {999999, "1000K"},  // cut to 999.99K, then rounded
      {kNaN, "0"},       {-kInf, "0"},     {kInf, "179.8dt"}, {std::numeric_limits<double>::max(), "179.8dt"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(Utils::FormatNumber(value), text) << value;
}

TEST(FormatNumberTest, NearIntegersArePlainAndOthersHaveTwoGroupedDecimals) {
  struct Case {
    double value, minDistance;
    const char* text;
  };
  // The distance to the nearest integer picks the form. 2.004 is 0.004 away, so it prints as a
  // bare integer, and 2.5 does the same once minDistance is 0.6. The bare form has no thousands
  // separator, which is why 999.999 gives 1000 but 1234.567 gives 1,234.57, and -0.001 loses its
  // minus sign.
  const Case cases[] = {
      {2.004, 0.01, "2"},
      {2.5, 0.01, "2.50"},
      {2.5, 0.6, "2"},  // halves go to the even neighbour
      {3.5, 0.6, "4"},
      {1234.567, 0.01, "1,234.57"},
      {-1234.5, 0.01, "-1,234.50"},
      {1e6 + 0.5, 0.01, "1,000,000.50"},
      {999.999, 0.01, "1000"},
      {-0.001, 0.01, "0"},
      {12.25, 0.01, "12.25"},
      {0.125, 0.01, "0.13"},  // an exact half, away from zero
      {2.675, 0.01, "2.67"},  // really 2.67499999...
      {kNaN, 0.01, "NaN"},
      {kInf, 0.01, "Infinity"},
      {-kInf, 0.01, "-Infinity"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utils::FormatClampIntegerIfTooClose(c.value, c.minDistance), c.text) << c.value;
  EXPECT_EQ(Utils::FormatClampIntegerIfTooClose(7.005), "7") << "the default distance is 0.01";
}

TEST(TextExtensionsTest, SignsTimersAndPrefixes) {
  using namespace Extensions;
  // Zero takes no sign in either the integer or the floating form, and NaN takes none either.
  EXPECT_EQ(ToNumberWithSign(0), "0");
  EXPECT_EQ(ToNumberWithSign(3), "+3");
  EXPECT_EQ(ToNumberWithSign(-3), "-3");
  EXPECT_EQ(ToNumberWithSign(2.5f), "+2.5");
  EXPECT_EQ(ToNumberWithSign(-0.25f), "-0.25");
  EXPECT_EQ(ToNumberWithSign(0.0), "0");
  EXPECT_EQ(ToNumberWithSign(0.1), "+0.1");
  EXPECT_EQ(ToNumberWithSign(kNaN), "NaN");
  EXPECT_EQ(ToNumberWithSign(kInf), "+Infinity");

  // Seconds are cut, not rounded: 75.9 becomes 75, which is 1 * 60 + 15. Minutes have no hour to
  // roll into, so 6000 gives 100:00. Negative and NaN input reads as zero, and input too large for
  // an int of minutes stops at the int maximum with 59 seconds.
  const std::pair<float, const char*> timers[] = {
      {-3, "00:00"},
      {0, "00:00"},
      {59.99f, "00:59"},
      {75.9f, "01:15"},
      {3600, "60:00"},
      {6000, "100:00"},
      {std::numeric_limits<float>::quiet_NaN(), "00:00"},
      {std::numeric_limits<float>::infinity(), "2147483647:59"},
      {1e30f, "2147483647:59"},
  };
  for (const auto& [seconds, text] : timers) EXPECT_EQ(FormatTimer(seconds), text) << seconds;

  // The cut is at the first occurrence, a missing separator returns the whole text, and an empty
  // one matches at position 0 and so leaves nothing.
  EXPECT_EQ(Before("hello world", " "), "hello");
  EXPECT_EQ(Before("a.b.c", "."), "a");
  EXPECT_EQ(Before("abc", "x"), "abc");
  EXPECT_EQ(Before("abc", ""), "");
  EXPECT_EQ(Before("aAb", "A"), "a") << "exact characters, not case-insensitive";
}

TEST(TextExtensionsTest, JoinToStringWritesEachElementsText) {
  using Extensions::JoinToString;
  EXPECT_EQ(JoinToString(std::vector<int>{1, 2, 3}, ", "), "1, 2, 3");
  EXPECT_EQ(JoinToString(std::vector<std::string>{"a", "b"}, ""), "ab");
  EXPECT_EQ(JoinToString(std::vector<float>{0.5f, 2.0f}, ";"), "0.5;2");
  // Iterating a std::vector<bool> yields proxy objects rather than bool references, so this case
  // also checks that the template copes with them.
  EXPECT_EQ(JoinToString(std::vector<bool>{true, false}, "|"), "True|False");
  EXPECT_EQ(JoinToString(std::vector<int>{}, ", "), "");
}

}  // namespace
}  // namespace Vantro::Keldra::Common::Utility
