#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/mediation/MaxInterstitialAdManager.h"
#include "engine/core/GameObject.h"
#include "engine/thread/MainThread.h"
#include "sdk/ads/AdNetworkSimulation.h"
#include "tests/ads/AdsTestSupport.h"

namespace ads_test {
namespace {

class Owner : public engine::MonoBehaviour {};

// Fault mended: with no fill, each show request (answered by a display failure, then a reload at
// once that fails too) started one more chain of retries, so the load calls multiplied.
TEST_F(AdsTest, WithNoFillTheLoadsKeepTheBackOffsPaceWhateverTheShowRequests) {
  sdk::AdNetworkSettings settings;
  settings.initDelay = 0.5;
  settings.loadLatency = 1;
  settings.loadLatencyJitter = 0;
  settings.fillRate = 0;
  auto network = std::make_shared<sdk::AdNetworkSimulation>(
      sdk::AdNetworkSimulation::Options{settings, sdk::AdViewer::Automatic, false},
      engine::MainThread::Queue());
  int failures = 0;
  network->interstitial.onLoadFailed.AddListener(
      std::function<void(const std::string&, const sdk::ErrorInfo&)>(
          [&failures](const std::string&, const sdk::ErrorInfo&) { ++failures; }));
  auto* owner = engine::GameObject::Create("Integration")->AddComponent<Owner>();
  WaveloSDK::MaxInterstitialAdManager manager(owner, "int-unit", network);
  manager.Register();
  network->SetSdkKey("key");
  network->InitializeSdk();

  // A show request a minute for ten minutes; the failures of each minute.
  std::vector<int> perMinute;
  for (int minute = 0; minute < 10; ++minute) {
    const int before = failures;
    Frames(120, 0.5f);
    manager.ShowInterstitialAd({}, {});
    perMinute.push_back(failures - before);
  }
  Frames(120, 0.5f);

  // The back-off alone: failures after 0, 2, 4, 8, 16, 32 s (plus a second of loading each) in the
  // first minute, then one each 64 s; each request adds one reload at once.
  EXPECT_LE(perMinute[0], 6);
  for (size_t minute = 3; minute < 10; ++minute)
    EXPECT_LE(perMinute[minute], 2) << "minute " << minute << ": one retry and the request's reload";
  EXPECT_LE(failures, 6 + 10 + 10) << "over ten minutes";
  EXPECT_EQ(manager.Counts().interstitialsFailed, 10);
}

}  // namespace
}  // namespace ads_test
