#pragma once
// Formatting of amounts and random values for the game's scripts; reached as Utils::X (Utils.h).
// Random values come from the application-wide generator (engine::Random). Main thread only.
#include <array>
#include <concepts>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/core/PossibleInfiniteLoopException.h"

namespace Vantro::Keldra::Common::Utility {

class GeneralUtils {
 public:
  static constexpr std::string_view EnglishAlphabetUppercase = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  static constexpr int charA = 'a';
  // The suffixes of FormatNumber by power of a thousand; from 1000^5 on two letters follow ("aa").
  static constexpr std::array<std::string_view, 5> units = {"", "K", "M", "B", "T"};

  // Draw-until-accepted helpers give up after this many draws with PossibleInfiniteLoopException,
  // so asking for a value that cannot be drawn fails instead of hanging. An acceptance chance far
  // above one in this many is needed for a reliable draw.
  static constexpr int kMaxDraws = 100000;

  // An amount in at most four significant characters and a suffix: below 1 "0"; otherwise the value
  // in its power of a thousand, cut (not rounded) to two decimals and written with at most one
  // ("999", "1.2K" for 1234, "2K" for 1999, "2.5M", "1aa" for 1e15). NaN gives "0"; infinities
  // count as the largest finite values. Short results (all of them) do not allocate.
  [[nodiscard]] static std::string FormatNumber(double value);

  // `value` rounded to the nearest integer (halves to even) as a plain integer when it lies within
  // `minDistance` of it ("2" for 2.004); otherwise `value` with two decimals and thousands
  // separators ("2.50", "1,234.57"). Not-a-number and infinities are written "NaN", "Infinity" and
  // "-Infinity".
  [[nodiscard]] static std::string FormatClampIntegerIfTooClose(double value, double minDistance = 0.01);

  // A uniformly drawn letter of EnglishAlphabetUppercase that is not in `except`; std::out_of_range
  // when every letter is excluded.
  [[nodiscard]] static char GetRandomUppercaseEnglishLetter(std::string_view except = {});
  // `length` such letters; empty for a length of 0 or less.
  [[nodiscard]] static std::string GetRandomUppercaseString(int length,
                                                            std::string_view excludedLetters = {});

  // Draws integers in [minInclusive, maxExclusive) (see engine::Random::Range) until one is not
  // excluded, and returns it; PossibleInfiniteLoopException after kMaxDraws draws.
  [[nodiscard]] static int GetRandomIntExcept(int minInclusive, int maxExclusive, int except);
  [[nodiscard]] static int GetRandomIntExcept(int minInclusive, int maxExclusive,
                                              std::span<const int> except);
  [[nodiscard]] static int GetRandomIntExcept(int minInclusive, int maxExclusive,
                                              const std::vector<int>& except) {
    return GetRandomIntExcept(minInclusive, maxExclusive, std::span<const int>(except));
  }

  // Calls `generator` until `passCondition` accepts its result, and returns that result;
  // PossibleInfiniteLoopException after kMaxDraws calls.
  template <typename Condition, typename Generator,
            typename T = std::remove_cvref_t<std::invoke_result_t<Generator&>>>
  requires std::predicate<Condition&, const T&>
  [[nodiscard]] static T ConditionalGenerate(Condition&& passCondition, Generator&& generator) {
    for (int draw = 0; draw < kMaxDraws; ++draw) {
      T value = generator();
      if (passCondition(static_cast<const T&>(value))) return value;
    }
    throw Submodules::VantroFramework::Scripts::Core::PossibleInfiniteLoopException(kMaxDraws);
  }

  template <typename T>
  [[nodiscard]] static constexpr T Identity(T x) {
    return x;
  }
};

}  // namespace Vantro::Keldra::Common::Utility
