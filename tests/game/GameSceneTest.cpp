/*
 * Loads a scene with two chained tracks from data and checks that types, methods and fields arrive
 * as configured. It then follows one food from its creation through payout, hand-over and a
 * purchase. SetUp loads the scene with a zero-length frame, so each test decides when time passes,
 * and exact positions can be predicted from half-second frames.
 */
#include <gtest/gtest.h>

#include "engine/render/FloatingNumberLayer.h"
#include "engine/render/FloatingNumbers.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/upgrades/UpgradeButton.h"
#include "tests/game/GameTestSupport.h"

namespace game_test {
namespace {

using engine::PlayerPrefs;

// The game's classes as scene data configures them, under the names the data uses.
class GameSceneTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::EngineOptions options;
    options.assetsDir = Fixture("game");
    options.buildScenes = {"Scenes/Digest.json"};
    MakeEngine(std::move(options));
    engine::Resources::SetRoots({Fixture("game/Resources")});
    engine::SceneManager::LoadScene(0);
    Frames(1, 0);
    ASSERT_TRUE(engine::SceneManager::GetActiveScene().isLoaded());
    auto tracks = engine::FindObjectsByType<Bowel>();
    ASSERT_EQ(tracks.size(), 2u);
    // The first track found feeds the second, which the test of the configured fields confirms
    // through thick's `bowelBefore`.
    small = tracks[0];
    thick = tracks[1];
  }
  Bowel* small = nullptr;
  Bowel* thick = nullptr;
};

TEST_F(GameSceneTest, RegistersTheOperationsTheDataBindsTo) {
  Vantro::Game::RegisterGameTypes();  // again: changes nothing
  const engine::TypeInfo* manager = engine::TypeRegistry::Find("UpgradeManager");
  ASSERT_NE(manager, nullptr);
  // Scene data names its operations as text, so renaming one of these methods in the registration
  // would break the binding.
  for (const char* method : {"FoodEating", "DigestingSpeed", "EnzymeScoreIncreaser"})
    EXPECT_NE(manager->FindMethod(method), nullptr) << method;
  for (const char* type :
       {"Bowel", "SplineNumberSpawner", "ScoreManager", "MoneyView", "UpgradeButton", "UiManager"})
    EXPECT_NE(engine::TypeRegistry::Find(type), nullptr) << type;
}

TEST_F(GameSceneTest, ReadsEveryConfiguredFieldAndChainsTheTracks) {
  EXPECT_FLOAT_EQ(small->foodAddingTimeInterval, 0.75f);
  EXPECT_EQ(small->checkPointArrays, (std::vector<float>{0.5f}));
  EXPECT_FLOAT_EQ(small->foodAddingTimeIntervalChange, 0.25f);
  EXPECT_FLOAT_EQ(small->digestionSpeedTimer, 2);
  EXPECT_EQ(small->digestionBulbMaterialToAdd->Name(), "Bulb");
  EXPECT_EQ(thick->bowelBefore.Get(), small);
  EXPECT_TRUE(thick->reverse);
  EXPECT_FALSE(thick->generateFood);
  EXPECT_FLOAT_EQ(thick->startPercent, 0.25f);
  EXPECT_EQ(thick->checkPointArrays, (std::vector<float>{0.2f, 0.5f, 0.7f, 0.9f})) << "the default";
  EXPECT_TRUE(small->onFoodOutput);
  EXPECT_EQ(small->Renderer()->materials().size(), 1u);
  Frames(1, 0);  // started
  // The speeds are filled in at the start, so they can be checked only after the frame above. It
  // has zero length and moves nothing.
  EXPECT_FLOAT_EQ(small->normalBowelFoodSpeed, 0.5f);
  EXPECT_FLOAT_EQ(small->fastBowelFoodSpeed, 1.0f);
}

TEST_F(GameSceneTest, FoodDigestsPaysIntoTheLabelFeedsTheNextTrackAndBuysAnUpgrade) {
  // The food appears in the second frame and moves in that same frame: 0.5 s at speed 0.5 gives
  // 0.25.
  Frames(2, 0.5f);  // 1.0 s > 0.75: the first food, at 0.25
  ASSERT_EQ(small->foods.size(), 1u);
  Frames(1, 0.5f);  // 0.5: the checkpoint pays 1
  const auto* screen = engine::FindFirstObjectByType<UiManager>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->ScoreCounter()->text(), "1");
  EXPECT_EQ(PlayerPrefs::GetInt("Money"), 1);
  bool shown = false;
  // The pop-up is looked for among the live ones by its text, so its place in the pool does not
  // matter.
  engine::FloatingNumbers::Layer().pool().ForEachLive(
      [&](const engine::FloatingNumberPopUp& p) { shown = shown || p.Text() == "+1"; });
  EXPECT_TRUE(shown) << "the configured pop-up style";

  // From 0.5 the food goes to 0.75 and then 1.0, the end of the small track.
  Frames(2, 0.5f);  // the first food reaches 1 and moves on to the thick track
  ASSERT_FALSE(thick->foods.empty());
  EXPECT_FLOAT_EQ(thick->foods[0]->currentPosition, 0.25f + 0.125f)
      << "placed at its start, moved in its own update";
  // The slider falls as the food advances: position 0.375 leaves 0.625. It is set on the track's
  // second material.
  EXPECT_FLOAT_EQ(thick->Renderer()->materials()[1]->GetFloat("_Slider"), 1 - 0.375f);

  auto* upgrade = engine::FindFirstObjectByType<UpgradeButton>();
  ASSERT_NE(upgrade, nullptr);
  Vantro::Game::ScoreManager::Instance()->ChangeScoreCount(10);
  // Lets the button react to the new balance before the click, without moving any food.
  Frames(1, 0);
  ASSERT_TRUE(upgrade->upgradeButton->Click());
  // The configured change of 0.25 is taken from 0.75. The new interval, level 2 and the next price
  // of 4 are stored at once.
  EXPECT_FLOAT_EQ(small->foodAddingTimeInterval, 0.5f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("FoodSpawningSpeedUpgrade"), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetInt("FoodUpgrade"), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("FoodUpgradecost"), 4);
  EXPECT_EQ(upgrade->upgradeCostText->text(), "4");
}

}  // namespace
}  // namespace game_test
