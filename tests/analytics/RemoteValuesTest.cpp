/*
 * Reads typed remote values through a service double and checks how text becomes a bool, an
 * integer, a float or a string. A value that cannot be converted gives way to the registered
 * default, and a default that cannot be converted gives way to zero. The fixture registers the
 * defaults in SetUp, the tests then set active values as text, and the captured log shows which
 * conversions were reported.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analytics/remote/BaseRemoteConfig.h"
#include "engine/log/Log.h"
#include "sdk/Services.h"
#include "sdk/services/ScriptedRemoteConfig.h"

using namespace WaveloSDK;

namespace {

// Counts the reads, so a test can tell whether the service was asked at all.
class CountingRemoteConfig final : public sdk::IRemoteConfig {
 public:
  sdk::ScriptedRemoteConfig inner;
  // Mutable because GetValue is const. Only active values are counted; reading a default leaves
  // the counter alone.
  mutable int reads = 0;
  void SetDefaultsAsync(std::vector<std::pair<std::string, sdk::RemoteDefault>> d, Continuation c) override {
    inner.SetDefaultsAsync(std::move(d), std::move(c));
    // Completes the request just queued, so the defaults are in force when this call returns.
    // Fetching and activating are merely passed on.
    inner.CompleteNext();
  }
  void FetchAsync(uint32_t s, Continuation c) override { inner.FetchAsync(s, std::move(c)); }
  void ActivateAsync(Continuation c) override { inner.ActivateAsync(std::move(c)); }
  [[nodiscard]] sdk::FetchStatus LastFetchStatus() const override { return inner.LastFetchStatus(); }
  [[nodiscard]] sdk::ConfigValue GetValue(std::string_view key) const override {
    ++reads;
    return inner.GetValue(key);
  }
  [[nodiscard]] sdk::ConfigValue GetDefaultValue(std::string_view key) const override {
    return inner.GetDefaultValue(key);
  }
};

class RemoteValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    remote = std::make_shared<CountingRemoteConfig>();
    sdk::Services::SetRemoteConfig(remote);
    // `bad_default` is registered with a text that is no number, for the test of a default that
    // fails too. `text` is left out on purpose, so that one key has no default at all.
    remote->SetDefaultsAsync({{"flag", true}, {"count", int64_t{30}}, {"ratio", 0.5}, {"bad_default", "x"}},
                             {});
  }
  void TearDown() override { sdk::Services::Reset(); }
  // The service's active value of `key` is `text`.
  void Remote(const std::string& key, const std::string& text) { remote->inner.SetValue(key, text); }

  std::shared_ptr<CountingRemoteConfig> remote;
  engine::ScopedLogCapture log;
};

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. The range is judged
// after rounding, so -2147483648.4 becomes the smallest int32 and is accepted, while 2147483648 is
// one too many and gives the default 30 with an error.
TEST_F(RemoteValuesTest, IntegersRoundHalvesToEvenAndBadValuesGiveTheRegisteredDefault) {
  struct Case {
    std::string text;
    int32_t value;
    bool error;
  };
  const std::vector<Case> cases = {
      {"2.5", 2, false},
      {"3.5", 4, false},
      {"-2.5", -2, false},
      {"2.4999", 2, false},
      {"-0.5", 0, false},
      {"45", 45, false},
      {"2147483647", 2147483647, false},
      {"-2147483648.4", -2147483648, false},
      {"2147483648", 30, true},
      {"1e10", 30, true},
      {"nan", 30, true},
      {"inf", 30, true},
      {"forty", 30, true},
      {"", 30, true},
      {"true", 30, true},
  };
  // One reader serves all the cases. It reports a bad text once, which hides nothing here because
  // no text appears twice.
  IntegerRemoteConfig count("count");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    log->Clear();
    Remote("count", c.text);
    EXPECT_EQ(count.Value(), c.value);
    // Compared with the flag and not just expected, so a good value that logs an error fails as
    // well.
    EXPECT_EQ(log->Contains(engine::LogSeverity::Error, "\"count\" is \"" + c.text + "\""), c.error);
  }
}

TEST_F(RemoteValuesTest, EachKindReadsItsValueOrTheRegisteredDefault) {
  BooleanRemoteConfig flag("flag");
  FloatRemoteConfig ratio("ratio");
  StringRemoteConfig text("text");
  EXPECT_TRUE(flag.Value()) << "the default before anything is fetched";
  EXPECT_EQ(ratio.Value(), 0.5f);
  EXPECT_EQ(text.Value(), "") << "neither default nor fetched: the empty value";
  struct Case {
    const char* key;
    // The checks differ in type from case to case, so each one is a function over the readers
    // declared above.
    const char* text;
    std::function<void()> check;
    bool error;
  };
  const std::vector<Case> cases = {
      {"flag", "false", [&] { EXPECT_FALSE(flag.Value()); }, false},
      {"flag", "1", [&] { EXPECT_TRUE(flag.Value()); }, false},
      {"flag", "yes", [&] { EXPECT_TRUE(flag.Value()); }, true},
      {"ratio", "0.1", [&] { EXPECT_EQ(ratio.Value(), 0.1f); }, false},
      {"ratio", "1e39", [&] { EXPECT_EQ(ratio.Value(), 0.5f); }, true},
      {"ratio", "nan", [&] { EXPECT_EQ(ratio.Value(), 0.5f); }, true},
      {"ratio", "-inf", [&] { EXPECT_EQ(ratio.Value(), 0.5f); }, true},
      {"text", "hello", [&] { EXPECT_EQ(text.Value(), "hello"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.text);
    log->Clear();
    Remote(c.key, c.text);
    c.check();
    EXPECT_EQ(log->Contains(engine::LogSeverity::Error, c.key), c.error);
  }
}

// A reader without a key answers with the zero of its type, without an error and without touching
// the service. The keyed reader at the end shows that the counter does work.
TEST_F(RemoteValuesTest, AnEmptyKeyNeverAsksTheService) {
  BooleanRemoteConfig flag;
  IntegerRemoteConfig count;
  FloatRemoteConfig ratio;
  StringRemoteConfig text;
  EXPECT_FALSE(flag.Value());
  EXPECT_EQ(count.Value(), 0);
  EXPECT_EQ(ratio.Value(), 0.0f);
  EXPECT_EQ(text.Value(), "");
  EXPECT_TRUE(count.ConfigValue().IsEmptyValue());
  EXPECT_EQ(remote->reads, 0);
  EXPECT_TRUE(log->Entries().empty());
  IntegerRemoteConfig keyed("count");
  (void)keyed.Value();
  (void)keyed.Value();
  EXPECT_EQ(remote->reads, 2) << "nothing is cached: every read asks";
}

TEST_F(RemoteValuesTest, ABadValueIsReportedOnceAndABadDefaultFallsToZero) {
  IntegerRemoteConfig count("count");
  Remote("count", "many");
  // Five reads of the same bad text all return the default but log one error, so a value read
  // every frame does not flood the log.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(count.Value(), 30);
  EXPECT_EQ(log->Count("\"count\" is \"many\""), 1u);
  Remote("count", "lots");
  EXPECT_EQ(count.Value(), 30);
  EXPECT_EQ(log->Count("\"count\" is \"lots\""), 1u) << "a new text is reported again";

  // Both stages fail here: "y" is no integer and neither is the registered "x", which leaves 0.
  IntegerRemoteConfig broken("bad_default");
  Remote("bad_default", "y");
  EXPECT_EQ(broken.Value(), 0);
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, "no usable registered default"));
}

}  // namespace
