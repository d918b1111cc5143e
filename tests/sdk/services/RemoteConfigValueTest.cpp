/*
 * Checks how a configuration value's text reads as a boolean and as a number, how typed defaults
 * become text, and how a JSON document is parsed into a map of texts. The three meet in one form:
 * a value is held as a string whatever its source, and a reading that does not fit comes back as
 * an empty optional. The tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "sdk/services/RemoteConfig.h"
#include "sdk/services/RemoteConfigSource.h"

using sdk::ConfigValue;
using sdk::ValueSource;

namespace {

TEST(RemoteConfigValueTest, ReadingsOfAValue) {
  // 1e400 lies beyond the largest double, about 1.8e308, and reads as infinity here, while the
  // document parser below refuses the same number.
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    ConfigValue value;
    std::optional<bool> boolean;
    std::optional<double> number;
  };
  const std::vector<Case> cases = {
      {ConfigValue(), false, 0.0},  // the empty value: nothing registered, nothing fetched
      {ConfigValue("true", ValueSource::Remote), true, std::nullopt},
      {ConfigValue("FALSE", ValueSource::Remote), false, std::nullopt},
      {ConfigValue("1", ValueSource::Default), true, 1.0},
      {ConfigValue("0", ValueSource::Default), false, 0.0},
      {ConfigValue("2.5", ValueSource::Remote), std::nullopt, 2.5},
      {ConfigValue("+7", ValueSource::Remote), std::nullopt, 7.0},
      {ConfigValue("-3.5e2", ValueSource::Remote), std::nullopt, -350.0},
      {ConfigValue("1e400", ValueSource::Remote), std::nullopt, inf},
      {ConfigValue("", ValueSource::Remote), std::nullopt, std::nullopt},
      {ConfigValue("12abc", ValueSource::Remote), std::nullopt, std::nullopt},
      {ConfigValue(" 12", ValueSource::Remote), std::nullopt, std::nullopt},
      {ConfigValue("+-1", ValueSource::Remote), std::nullopt, std::nullopt},
      {ConfigValue("yes", ValueSource::Remote), std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.value.StringValue() + "'");
    EXPECT_EQ(c.value.BooleanValue(), c.boolean);
    EXPECT_EQ(c.value.DoubleValue(), c.number);
  }
  // NaN is unequal to itself, so the table's EXPECT_EQ could not match it.
  EXPECT_TRUE(std::isnan(*ConfigValue("nan", ValueSource::Remote).DoubleValue()));
}

TEST(RemoteConfigValueTest, DefaultsAreTextsAsTheServiceHoldsThem) {
  EXPECT_EQ(sdk::RemoteDefaultText(std::string("x")), "x");
  EXPECT_EQ(sdk::RemoteDefaultText(int64_t{-45}), "-45");
  EXPECT_EQ(sdk::RemoteDefaultText(true), "true");
  EXPECT_EQ(sdk::RemoteDefaultText(0.1), "0.1");
  // A whole double drops its fraction, so 2.0 gives the same text as the integer 2.
  EXPECT_EQ(sdk::RemoteDefaultText(2.0), "2");
}

TEST(RemoteConfigValueTest, DocumentsOfValues) {
  // Number texts are written anew, not copied from the document: 1e20 comes back as 1e+20.
  auto ok = sdk::RemoteConfigFetcher::Parse(R"({"b": true, "i": 3, "d": 2.5, "s": "text", "big": 1e20})");
  ASSERT_TRUE(ok.ok) << ok.error;
  EXPECT_EQ(ok.values, (std::map<std::string, std::string>{
                           {"b", "true"}, {"i", "3"}, {"d", "2.5"}, {"s", "text"}, {"big", "1e+20"}}));
  // A number beyond a double fails apart from syntax errors, and once escaped the parser.
  for (const char* bad :
       {"", "{", "null", "\"text\"", R"({"k": null})", R"({"k": {"nested": 1}})", R"({"k": 1e400})"}) {
    // A refusal is total: an error text is set and no value is handed over.
    auto result = sdk::RemoteConfigFetcher::Parse(bad);
    EXPECT_FALSE(result.ok) << bad;
    EXPECT_FALSE(result.error.empty()) << bad;
    EXPECT_TRUE(result.values.empty()) << bad;
  }
}

}  // namespace
