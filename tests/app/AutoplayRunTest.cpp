// The greedy autoplayer over the shipped game, run as the executable runs it, on a saved game in a
// temporary folder.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "ads/facade/WaveloSDK.h"
#include "app/App.h"
#include "app/Options.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SqliteStoreBackend.h"
#include "game/digestion/Bowel.h"
#include "game/flow/States.h"
#include "game/score/ScoreManager.h"
#include "game/screen/UiManager.h"
#include "game/upgrades/UpgradeManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using nlohmann::json;

class AutoplayRunTest : public ::testing::Test {
 protected:
  json Play(double seconds, const std::string& reportName, const std::string& plotName = "",
            const std::string& autoplay = "greedy", std::optional<int> seed = std::nullopt) {
    digest::app::Options o;
    o.seed = seed;
    o.headless = true;
    o.seconds = seconds;
    o.dt = 0.1f;  // coarse: a few game minutes cost little wall time
    o.autoplay = autoplay;
    o.dataDir = (dir.Path() / "save").string();
    o.reportFile = (dir.Path() / reportName).string();
    if (!plotName.empty()) o.plotFile = (dir.Path() / plotName).string();
    EXPECT_EQ(digest::app::Run(o), 0);
    std::ifstream in(o.reportFile);
    EXPECT_TRUE(in.good()) << "no report at " << o.reportFile;
    return in.good() ? json::parse(in) : json::object();
  }

  static int LevelsBought(const json& report) {
    int bought = 0;
    for (const json& u : report["upgrades"]) bought += u["level"].get<int>() - 1;
    return bought;
  }

  testsupport::TempDir dir;
};

TEST_F(AutoplayRunTest, GreedyPlayEarnsMoneyBuysUpgradesAndReportsIt) {
  json r = Play(240, "report.json", "economy.svg");

  for (const char* key : {"frames", "gameSeconds", "wallSeconds", "framesPerWallSecond",
                          "startupMilliseconds", "money", "moneyAtStart", "moneyEarned", "payouts",
                          "foodsAdded", "foodsDigested", "upgrades", "tracks", "autoplay"})
    EXPECT_TRUE(r.contains(key)) << key;
  EXPECT_EQ(r["frames"], 2400);
  EXPECT_NEAR(r["gameSeconds"].get<double>(), 240.0, 0.05);
  EXPECT_EQ(r["moneyAtStart"], 0);

  // Three distinct upgrades, each bought at least once in four minutes of greedy play.
  ASSERT_EQ(r["upgrades"].size(), 3u);
  for (const json& u : r["upgrades"]) {
    EXPECT_GE(u["level"].get<int>(), 2) << u.dump();
    EXPECT_GT(u["price"].get<int>(), 0) << u.dump();
  }

  // Money: what was earned minus what the bought levels cost is what is left.
  ASSERT_FALSE(r["tracks"].empty());
  long long earned = 0, payouts = 0, added = 0, digested = 0;
  for (const json& t : r["tracks"]) {
    earned += t["earned"].get<long long>();
    payouts += t["payouts"].get<long long>();
    added += t["foodsAdded"].get<long long>();
    digested += t["foodsDigested"].get<long long>();
    EXPECT_FALSE(t["name"].get<std::string>().empty());
  }
  EXPECT_GT(earned, 0);
  EXPECT_EQ(r["moneyEarned"], earned);
  EXPECT_EQ(r["payouts"], payouts);
  EXPECT_EQ(r["foodsAdded"], added);
  EXPECT_EQ(r["foodsDigested"], digested);
  EXPECT_GT(digested, 0);
  EXPECT_LE(digested, added);
  EXPECT_GE(payouts, digested);                    // a food pays at least once before it leaves its track
  EXPECT_LT(r["money"].get<long long>(), earned);  // something was spent
  EXPECT_GE(r["money"].get<long long>(), 0);

  // Every press the autoplayer made reached the game through the input system, as the game's own
  // events tell: each background tap boosted the tracks, each upgrade press bought, and each
  // accepted offer (one a minute) asked for an ad.
  const json& a = r["autoplay"];
  const json& e = r["events"];
  EXPECT_GT(a["backgroundTaps"].get<int>(), 100);
  // A tap is lost only when an offer opens over it between press and release, or when the run ends
  // with the finger down.
  EXPECT_LE(e["digestionSpeedUps"].get<int>(), a["backgroundTaps"].get<int>());
  EXPECT_GE(e["digestionSpeedUps"].get<int>(),
            a["backgroundTaps"].get<int>() - a["offersAccepted"].get<int>() - 1);
  EXPECT_EQ(a["upgradePresses"].get<int>(), LevelsBought(r));
  EXPECT_EQ(e["foodArrivalUpgrades"].get<int>() + e["digestionSpeedUpgrades"].get<int>() +
                e["enzymeUpgrades"].get<int>(),
            LevelsBought(r));
  EXPECT_EQ(a["purchases"].size(), static_cast<size_t>(LevelsBought(r)));
  EXPECT_GE(a["offersAccepted"].get<int>(), 3);
  EXPECT_EQ(e["rewardedRequests"], a["offersAccepted"]);
  ASSERT_TRUE(a["levelStartedAt"].is_number());
  ASSERT_FALSE(a["purchases"].empty());
  EXPECT_LT(a["purchases"][0]["gameSeconds"].get<double>() - a["levelStartedAt"].get<double>(), 20.0);

  std::ifstream svg(dir.Path() / "economy.svg");
  std::string text((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.rfind("<svg", 0), 0u);
  EXPECT_NE(text.find("FoodArrival"), std::string::npos);
}

// The economy of one seeded greedy run, as recorded before the per-frame paths were made faster
// (found objects kept, type tests remembered): money, payouts, foods, each purchase with its time
// and price, the levels reached and the game's events. Work on speed must leave all of it as it is;
// a change to the game's rules that moves it records the file anew from the same run
// (digest --headless --autoplay greedy --seconds 240 --dt 0.1 --seed 7 --report ...).
TEST_F(AutoplayRunTest, TheSameSeedPlaysTheSameEconomy) {
  std::ifstream in(std::string(DIGEST_FIXTURES_DIR) + "/app_economy/greedy-seed7-240s.json");
  ASSERT_TRUE(in.good());
  const json expected = json::parse(in);
  json r = Play(240, "seeded.json", "", "greedy", 7);
  for (const char* key :
       {"money", "moneyEarned", "payouts", "foodsAdded", "foodsDigested", "upgrades", "events"})
    EXPECT_EQ(r[key], expected[key]) << key;
  for (const char* key : {"backgroundTaps", "offersAccepted", "presses", "purchases"})
    EXPECT_EQ(r["autoplay"][key], expected["autoplay"][key]) << key;
}

TEST_F(AutoplayRunTest, ASecondRunOnTheSameSaveStartsFromTheFirstRunsBalanceAndLevels) {
  json first = Play(120, "first.json");
  json second = Play(60, "second.json");

  EXPECT_EQ(second["moneyAtStart"], first["money"]);
  ASSERT_EQ(second["upgrades"].size(), first["upgrades"].size());
  for (size_t i = 0; i < first["upgrades"].size(); ++i) {
    EXPECT_EQ(second["upgrades"][i]["name"], first["upgrades"][i]["name"]);
    EXPECT_GE(second["upgrades"][i]["level"].get<int>(), first["upgrades"][i]["level"].get<int>());
  }
  // The balance carries on: start + earned - spent in the second run.
  EXPECT_GT(second["moneyEarned"].get<long long>(), 0);
  EXPECT_LE(second["money"].get<long long>(),
            second["moneyAtStart"].get<long long>() + second["moneyEarned"].get<long long>());
}

TEST_F(AutoplayRunTest, MoneyEarnedIsWhatTheBalanceTookEvenAtItsLimit) {
  // A balance a little under the 32-bit limit, and nobody to spend it: most payouts are cut off.
  {
    engine::KeyValueStore store(std::make_unique<engine::SqliteStoreBackend>(dir.Path() / "save"));
    store.SetInt("Money", INT_MAX - 50);
  }
  json r = Play(60, "limit.json", "", "");
  EXPECT_EQ(r["money"], INT_MAX);
  EXPECT_EQ(r["moneyAtStart"].get<long long>() + r["moneyEarned"].get<long long>(),
            r["money"].get<long long>());
  EXPECT_GT(r["payouts"].get<long long>(), 50) << "too few payouts to reach the limit";
}

}  // namespace
