// Random letters, strings and integers, and draws until a value is accepted.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/random/Random.h"
#include "tests/support/EngineFixture.h"
#include "utility/Utils.h"

namespace Vantro::Keldra::Common::Utility {
namespace {

using Submodules::VantroFramework::Scripts::Core::PossibleInfiniteLoopException;

// The fixed seed makes the draws repeat from run to run, so a failure here can be reproduced.
class RandomValuesTest : public testsupport::EngineTest {
 protected:
  // This replaces the base SetUp instead of extending it, because the seed has to be in the
  // options before the engine is made.
  void SetUp() override {
    engine::EngineOptions options;
    options.randomSeed = 99;
    MakeEngine(std::move(options));
  }
};

TEST_F(RandomValuesTest, LettersComeFromTheAlphabetMinusTheExcludedOnes) {
  std::set<char> seen;
  // With 26 letters, 2000 draws leave practically no chance of missing one. The set iterates in
  // sorted order, so a single comparison with the alphabet shows both that no letter is missing
  // and that nothing else was drawn.
  for (int i = 0; i < 2000; ++i) seen.insert(Utils::GetRandomUppercaseEnglishLetter());
  EXPECT_EQ(std::string(seen.begin(), seen.end()), Utils::EnglishAlphabetUppercase);
  // Excluding 25 letters leaves one candidate, which makes the result certain whatever the seed.
  // Excluding all 26 leaves nothing to pick from and throws.
  EXPECT_EQ(Utils::GetRandomUppercaseEnglishLetter("ABCDEFGHIJKLMNOPQRSTUVWXY"), 'Z');
  EXPECT_THROW((void)Utils::GetRandomUppercaseEnglishLetter(Utils::EnglishAlphabetUppercase),
               std::out_of_range);

  const std::string word = Utils::GetRandomUppercaseString(50, "AEIOU");
  EXPECT_EQ(word.size(), 50u);
  EXPECT_EQ(word.find_first_of("AEIOU"), std::string::npos) << word;
  EXPECT_EQ(word.find_first_not_of(Utils::EnglishAlphabetUppercase), std::string::npos) << word;
  EXPECT_EQ(Utils::GetRandomUppercaseString(0), "");
  // A negative length counts as zero rather than being an error.
  EXPECT_EQ(Utils::GetRandomUppercaseString(-4), "");
  EXPECT_EQ(Utils::units[1], "K");
  EXPECT_EQ(Utils::charA, 97);
}

TEST_F(RandomValuesTest, IntegersSkipTheExcludedOnes) {
  std::set<int> seen;
  // The upper bound is exclusive: 0 to 3 without 1 can only give 0 or 2.
  for (int i = 0; i < 200; ++i) seen.insert(Utils::GetRandomIntExcept(0, 3, 1));
  EXPECT_EQ(seen, (std::set<int>{0, 2}));
  const int array[] = {0, 2};
  const std::vector<int> list{0, 1, 2, 4};
  for (int i = 0; i < 50; ++i) {
    // The exclusions leave exactly one value in each range, so every draw is predictable. The two
    // calls cover a plain array and a vector as the excluded set; the 2 and 4 around the answer
    // rule out a simple end-of-range result.
    EXPECT_EQ(Utils::GetRandomIntExcept(0, 3, array), 1);
    EXPECT_EQ(Utils::GetRandomIntExcept(0, 5, list), 3);
  }
}

TEST_F(RandomValuesTest, DrawsWithNothingAcceptableGiveUpInsteadOfSpinning) {
  const std::string message = "Possible infinite loop! Loop is not finished in 100000 cycle.";
  // Runs a call that must hit the draw limit and checks the exact message. An exception of another
  // type is not caught here and fails the test by itself.
  auto expectGivesUp = [&](auto&& call) {
    try {
      call();
      ADD_FAILURE() << "no exception";
    } catch (const PossibleInfiniteLoopException& e) {
      EXPECT_EQ(e.what(), message);
    }
  };
  expectGivesUp([] { (void)Utils::GetRandomIntExcept(0, 1, 0); });
  expectGivesUp([] { (void)Utils::GetRandomIntExcept(5, 5, 5); });  // an empty range draws its one end
  expectGivesUp([] { (void)Utils::GetRandomIntExcept(0, 3, std::vector<int>{0, 1, 2}); });
  int calls = 0;
  // The condition rejects everything, so the generator's own counter shows how many draws are made
  // before giving up: exactly kMaxDraws.
  expectGivesUp(
      [&] { (void)Utils::ConditionalGenerate([](int) { return false; }, [&] { return ++calls; }); });
  EXPECT_EQ(calls, Utils::kMaxDraws);
}

TEST_F(RandomValuesTest, ConditionalGenerateReturnsTheFirstAcceptedValue) {
  int next = 0;
  std::vector<int> tried;
  // 1 fails both conditions, 2 is even but not above 2, and 3 is above 2 but odd, so 4 is the
  // first accepted. The tried list also shows that the generator is not called again after that.
  const int value = Utils::ConditionalGenerate([&](const int& v) { return v > 2 && v % 2 == 0; },
                                               [&] {
                                                 tried.push_back(++next);
                                                 return next;
                                               });
  EXPECT_EQ(value, 4);
  EXPECT_EQ(tried, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(Utils::Identity(std::string("same")), "same");
}

}  // namespace
}  // namespace Vantro::Keldra::Common::Utility
