// The shipped game with each ad provider of --ads, run as the executable runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/facade/WaveloSDK.h"
#include "app/App.h"
#include "app/Options.h"
#include "engine/log/Log.h"
#include "engine/render/software/Png.h"
#include "game/digestion/Bowel.h"
#include "game/flow/States.h"
#include "game/score/ScoreManager.h"
#include "game/screen/UiManager.h"
#include "game/upgrades/UpgradeManager.h"
#include "tests/support/RunWithReport.h"
#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;

class AdsRunTest : public ::testing::Test {
 protected:
  // A headless autoplayed run; returns the exit code and fills `report`.
  int Run(std::vector<std::string> args, json& report) {
    ++_runs;
    std::vector<std::string> all = {
        "--headless", "--autoplay", "greedy",
        "--dt",       "0.1",        "--seed",
        "7",          "--data-dir", (dir.Path() / ("save" + std::to_string(_runs))).string()};
    all.insert(all.end(), args.begin(), args.end());
    return testsupport::RunWithReport(all, dir.Path() / ("report" + std::to_string(_runs) + ".json"), report);
  }

  testsupport::TempDir dir;
  engine::ScopedLogCapture log;

 private:
  int _runs = 0;
};

struct ProviderCase {
  std::string name;
  std::string ads;
  std::function<void(const json& ads)> check;
  friend void PrintTo(const ProviderCase& c, std::ostream* os) { *os << c.name; }
};

class AdsProviderRunTest : public AdsRunTest, public ::testing::WithParamInterface<ProviderCase> {};

// Two minutes and 20 s: the game scene starts about 3 s in, so two periodic requests (the first
// about 48 s in, between the offers) and two rewarded offers (the first about 63 s in) come, and the
// second offer's ad ends.
TEST_P(AdsProviderRunTest, OffersAndInterstitialsAreAnsweredByTheChosenProviderOnly) {
  json report;
  ASSERT_EQ(Run({"--seconds", "140", "--ads", GetParam().ads}, report), 0);
  ASSERT_TRUE(report.contains("ads")) << report.dump(2);
  const json& ads = report["ads"];
  EXPECT_EQ(ads["provider"], GetParam().ads);
  EXPECT_EQ(ads["interstitialsRequested"], 2);
  EXPECT_GE(ads["rewardedRequested"].get<int>(), 1) << "the autoplayer accepts the offers";
  EXPECT_EQ(ads["boostsGranted"], ads["rewardedWatched"]) << "each watched ad boosts once";
  GetParam().check(ads);
}

INSTANTIATE_TEST_SUITE_P(
    Providers, AdsProviderRunTest,
    ::testing::Values(ProviderCase{"Simulated", "sim",
                                   [](const json& ads) {
                                     EXPECT_GE(ads["interstitialsShown"].get<int>(), 1);
                                     EXPECT_GE(ads["rewardedWatched"].get<int>(), 1)
                                         << "the autoplayer watches the network's rewarded ad to its end";
                                     EXPECT_GE(ads["boostsGranted"].get<int>(), 1);
                                   }},
                      ProviderCase{"Mock", "mock",
                                   [](const json& ads) {
                                     EXPECT_EQ(ads["interstitialsShown"], 2);
                                     EXPECT_EQ(ads["rewardedWatched"], ads["rewardedRequested"])
                                         << "the autoplayer watches each ad to its end";
                                     EXPECT_GE(ads["boostsGranted"].get<int>(), 1);
                                   }},
                      ProviderCase{"Off", "off",
                                   [](const json& ads) {
                                     EXPECT_EQ(ads["interstitialsShown"], 0);
                                     EXPECT_EQ(ads["rewardedWatched"], 0);
                                     EXPECT_EQ(ads["boostsGranted"], 0);
                                   }}),
    [](const auto& info) { return info.param.name; });

TEST_F(AdsRunTest, AScreenshotTakenWhileAMockInterstitialShowsHasItsScreen) {
  json report;
  const auto shot = dir.Path() / "ad.png";
  // The first interstitial comes about 48 s in and lasts at least 3 s.
  ASSERT_EQ(Run({"--seconds", "49.5", "--ads", "mock", "--screenshot", shot.string()}, report), 0);
  ASSERT_EQ(report["ads"]["interstitialsShown"], 1);
  std::string error;
  auto image = engine::ReadPng(shot, error);
  ASSERT_TRUE(image) << error;
  const engine::Rgba8 screen{0x1c, 0x25, 0x41, 255};  // the fake interstitial's colour
  for (auto [x, y] : {std::pair{20, 20}, {270, 800}, {520, 940}})
    EXPECT_EQ(image->At(x, y), screen) << x << "," << y;
}

TEST_F(AdsRunTest, TheAutoplayerClosesTheNetworksAdsThroughTheOverlay) {
  json report;
  ASSERT_EQ(Run({"--seconds", "130"}, report), 0);
  EXPECT_GE(report["autoplay"]["adsClosed"].get<int>(), 2) << "an interstitial and a rewarded ad at least";
  EXPECT_EQ(report["ads"]["rewardedCancelled"], 0) << "no rewarded ad closed before its end";
}

// The remote values a launch activated are kept in the data folder; the next launch starts from
// them. With the banner switch on there, the banner starter shows the banner strip.
TEST_F(AdsRunTest, WithTheBannerSwitchOnTheScreenshotHasTheBannerStripAtTheBottomCentre) {
  const auto data = dir.Path() / "banner-save";
  std::filesystem::create_directories(data);
  std::ofstream(data / "remote_config.json")
      << R"({"format": 1, "source": "", "lastFetchTime": -1, "fetched": {}, "fetchedPending": false,
            "active": {"enable_banner": "true"}})";
  json report;
  const auto shot = dir.Path() / "banner.png";
  ASSERT_EQ(Run({"--seconds", "20", "--data-dir", data.string(), "--screenshot", shot.string()}, report), 0);
  EXPECT_EQ(report["ads"]["bannersShown"], 1);
  std::string error;
  auto image = engine::ReadPng(shot, error);
  ASSERT_TRUE(image) << error;
  // The strip is light grey (237, 237, 242) and 900 x 150 reference units wide at the bottom
  // centre: at 540 x 960 it spans x 45..495 and the bottom 75 rows.
  const engine::Rgba8 strip{237, 237, 242, 255};
  for (auto [x, y] : {std::pair{60, 950}, {480, 950}, {270, 890}})
    EXPECT_EQ(image->At(x, y), strip) << x << "," << y;
  for (auto [x, y] : {std::pair{20, 950}, {520, 950}, {270, 860}})
    EXPECT_NE(image->At(x, y), strip) << x << "," << y;
}

TEST_F(AdsRunTest, TheDemoScreenPlaysItsInterstitialThroughTheMockProvider) {
  json report;
  ASSERT_EQ(Run({"--seconds", "40", "--ads-demo"}, report), 0);
  EXPECT_EQ(report["ads"]["provider"], "mock");
  // From 20 s on it asks every frame until an interstitial has ended; the first loaded one shows.
  EXPECT_EQ(report["ads"]["interstitialsShown"], 1);
  EXPECT_GT(report["ads"]["interstitialsRequested"].get<int>(), 10);
  EXPECT_TRUE(report["money"].is_null()) << "no game screen";
}

TEST_F(AdsRunTest, AnUnknownProviderIsAUsageError) {
  std::string error;
  EXPECT_FALSE(digest::app::ParseOptions({"--ads", "vendor"}, error));
  EXPECT_EQ(error, "--ads takes sim, mock or off, not 'vendor'");
}

}  // namespace
