/*
 * Runs the offline remote configuration through the usual chain of defaults, fetch and activation,
 * each step started in the continuation of the one before. The results are read right after the
 * outer call with no waiting, so the continuations have to run inside the calls.
 */
#include "sdk/services/OfflineServices.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/log/Log.h"

namespace {

TEST(OfflineServicesTest, TheRemoteConfigurationHoldsTheDefaultsAndEveryFetchFails) {
  engine::ScopedLogCapture log;
  sdk::OfflineRemoteConfig remote;
  std::vector<sdk::TaskStatus> steps;
  remote.SetDefaultsAsync({{"enable_banner", true}, {"cooldown", int64_t{30}}}, [&](sdk::TaskStatus s) {
    steps.push_back(s);
    remote.FetchAsync(300, [&](sdk::TaskStatus f) {
      steps.push_back(f);
      remote.ActivateAsync([&](sdk::TaskStatus a) { steps.push_back(a); });
    });
  });
  EXPECT_EQ(steps, (std::vector<sdk::TaskStatus>{sdk::TaskStatus::Completed, sdk::TaskStatus::Failed,
                                                 sdk::TaskStatus::Completed}));
  EXPECT_EQ(remote.LastFetchStatus(), sdk::FetchStatus::Failure);
  // The integer default 30 is read back as text, still marked as a default since the fetch brought
  // nothing. An unknown key gives an empty ConfigValue.
  EXPECT_EQ(remote.GetValue("cooldown"), sdk::ConfigValue("30", sdk::ValueSource::Default));
  EXPECT_EQ(remote.GetValue("enable_banner").BooleanValue(), true);
  EXPECT_EQ(remote.GetValue("missing"), sdk::ConfigValue());
  EXPECT_TRUE(log->Contains("no remote configuration source"));
}

}  // namespace
