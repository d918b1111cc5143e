/*
 * Checks that the balance in ScoreManager, the text of scoreLabel and the stored "Money" value
 * stay in step. A stored balance is put in place before the first frame, because the manager shows
 * it once started. Changes then arrive through ScoreIncreasedEvent, ChangeScoreCount or a key, and
 * update the three together, while SetScoreCount touches only the balance in memory. Other cases
 * cover the ends of the int range, a restart over a store on disk, and the score panel's punch,
 * which must not overlap itself.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SqliteStoreBackend.h"
#include "engine/tween/Tweens.h"
#include "game/score/SaturatingMath.h"
#include "tests/game/GameTestSupport.h"

namespace game_test {
namespace {

using engine::PlayerPrefs;

class ScoreManagerTest : public GameTest {};

TEST_F(ScoreManagerTest, StartsAtZeroWithoutAStoredBalanceAndShowsIt) {
  ScoreManager* scores = MakeScoreManager();
  Frames(1, 0);
  EXPECT_EQ(scores->ScoreCount(), 0);
  EXPECT_EQ(scoreLabel->text(), "0");
  // Starting up writes nothing: the key appears with the first change, so a missing key still
  // means a balance that never changed.
  EXPECT_FALSE(PlayerPrefs::HasKey("Money"));
}

TEST_F(ScoreManagerTest, PayoutsRaiseTheBalanceAndStoreItEachTime) {
  PlayerPrefs::SetInt("Money", 40);
  ScoreManager* scores = MakeScoreManager();
  Frames(1, 0);
  EXPECT_EQ(scoreLabel->text(), "40");
  for (int expected : {42, 44, 46}) {
    // No frame runs between the event and the checks, so balance, label and store must be updated
    // within Emit itself.
    EventBus<ScoreIncreasedEvent>::Emit(nullptr, ScoreIncreasedEvent(2));
    EXPECT_EQ(scores->ScoreCount(), expected);
    EXPECT_EQ(scoreLabel->text(), std::to_string(expected));
    EXPECT_EQ(PlayerPrefs::GetInt("Money"), expected);
  }
  scores->ChangeScoreCount(-10);
  EXPECT_EQ(scores->ScoreCount(), 36);
  EXPECT_EQ(PlayerPrefs::GetInt("Money"), 36);
}

TEST_F(ScoreManagerTest, SettingTheBalanceNeitherStoresNorShowsItUntilTheNextChange) {
  ScoreManager* scores = MakeScoreManager();
  Frames(1, 0);
  scores->SetScoreCount(100);
  EXPECT_EQ(scoreLabel->text(), "0");
  EXPECT_FALSE(PlayerPrefs::HasKey("Money"));
  // The change builds on the balance set before it, 100 + 5 = 105, and stores and shows the total,
  // not just the 5.
  scores->ChangeScoreCount(5);
  EXPECT_EQ(PlayerPrefs::GetInt("Money"), 105);
  EXPECT_EQ(scoreLabel->text(), "105");
}

TEST_F(ScoreManagerTest, KeyWAddsAThousand) {
  ScoreManager* scores = MakeScoreManager();
  engine::Input::InjectKeyDown(engine::KeyCode::W);
  Frames(2, 0);
  EXPECT_EQ(scores->ScoreCount(), 1000);
}

struct SaturationCase {
  // Becomes the last part of the test's name, so it must be unique among the cases and hold only
  // characters that gtest accepts in a name.
  const char* name;
  int start;
  int gain;
  int expected;
  const char* label;  // the balance at a glance
};
class ScoreSaturationTest : public ScoreManagerTest, public ::testing::WithParamInterface<SaturationCase> {};

// A balance that wrapped past the 32-bit range would be stored as corrupted data.
TEST_P(ScoreSaturationTest, TheBalanceStopsAtTheEndsOfTheRangeInsteadOfWrapping) {
  const SaturationCase& c = GetParam();
  PlayerPrefs::SetInt("Money", c.start);
  ScoreManager* scores = MakeScoreManager();
  Frames(1, 0);
  scores->ChangeScoreCount(c.gain);
  EXPECT_EQ(scores->ScoreCount(), c.expected);
  EXPECT_EQ(PlayerPrefs::GetInt("Money"), c.expected);
  EXPECT_EQ(scoreLabel->text(), c.label);
}

// Above would pass the top by 5 and Below the bottom by 5, so both are clamped. ExactlyTheTop
// lands on INT_MAX without clamping, and FromTheTopDown shows that a balance at the limit can
// still move. SpendEverything adds the two extremes, -2147483648 + 2147483647 = -1, which fits and
// must stay exact.
INSTANTIATE_TEST_SUITE_P(Cases, ScoreSaturationTest,
                         ::testing::Values(SaturationCase{"Above", INT_MAX - 5, 10, INT_MAX, "2.1B"},
                                           SaturationCase{"Below", INT_MIN + 5, -10, INT_MIN, "-2.1B"},
                                           SaturationCase{"ExactlyTheTop", INT_MAX - 10, 10, INT_MAX, "2.1B"},
                                           SaturationCase{"FromTheTopDown", INT_MAX, -1, INT_MAX - 1, "2.1B"},
                                           SaturationCase{"SpendEverything", INT_MIN, INT_MAX, -1, "-1"}),
                         [](const auto& info) { return info.param.name; });

TEST(SaturatingMathTest, NegatingTheLowestValueGivesTheHighest) {
  // The true result, 2147483648, is one more than an int can hold, and negating INT_MIN directly
  // is undefined behaviour in C++.
  EXPECT_EQ(Vantro::Game::SaturatingNegate(INT_MIN), INT_MAX);
  EXPECT_EQ(Vantro::Game::SaturatingNegate(INT_MAX), -INT_MAX);
  EXPECT_EQ(Vantro::Game::SaturatingNegate(7), -7);
}

TEST_F(ScoreManagerTest, TheBalanceSurvivesARestartOnDisk) {
  testsupport::TempDir dir;
  // Each call opens a new store over the same directory, so the second engine can learn the
  // balance only from what the first one wrote there.
  auto onDisk = [&] {
    engine::EngineOptions options;
    options.store =
        std::make_unique<engine::KeyValueStore>(std::make_unique<engine::SqliteStoreBackend>(dir.Path()));
    return options;
  };
  MakeEngine(onDisk());
  ScoreManager* scores = MakeScoreManager();
  Frames(1, 0);
  EventBus<ScoreIncreasedEvent>::Emit(nullptr, ScoreIncreasedEvent(7));
  Frames(1, 0);  // committed at the end of the frame
  // The first engine goes before the second opens the directory, so the two never hold the same
  // database at once.
  engine.reset();

  MakeEngine(onDisk());
  scores = MakeScoreManager();
  Frames(1, 0);
  EXPECT_EQ(scores->ScoreCount(), 7);
  EXPECT_EQ(scoreLabel->text(), "7");
}

TEST_F(ScoreManagerTest, APunchDuringAPunchIsDroppedAndOneAfterItPlays) {
  ScoreManager* scores = MakeScoreManager();
  // A resting scale other than 1 shows that the punch is relative to it and that the end returns
  // to 2, not to 1.
  scores->transform()->SetLocalScale({2, 2, 2});
  Frames(1, 0);
  scores->PunchScaleScorePanel();
  EXPECT_TRUE(scores->isPlaying);
  Frames(1, 0.0125f);  // a quarter of the first swing: its crest
  const engine::Vector3 during = scores->transform()->localScale();
  // An eighth of 2 is 0.25. At 0.0125 s of 0.5 s the punch is 2.5% through, which leaves 0.975 of
  // its strength: 2 + 0.25 * 0.975 = 2.24375.
  EXPECT_NEAR(during.x, 2 + 0.25f * 0.975f, 1e-3f) << "towards an eighth of the scale, decaying";
  EXPECT_FLOAT_EQ(during.y, during.x);
  scores->PunchScaleScorePanel();
  EXPECT_EQ(engine::Tweens::ActiveCount(), 1u) << "the second request started nothing";
  Frames(10, 0.05f);  // past 0.5 s in all
  EXPECT_FALSE(scores->isPlaying);
  EXPECT_EQ(scores->transform()->localScale(), (engine::Vector3{2, 2, 2}));
  scores->PunchScaleScorePanel();
  EXPECT_TRUE(scores->isPlaying);
  // The tween is removed before it has run its course. If isPlaying alone decided, a punch ended
  // this way could block the later ones, so the request must also go by whether a tween is still
  // running.
  engine::Tweens::KillAll();  // stopped from outside: the next request plays
  scores->PunchScaleScorePanel();
  EXPECT_EQ(engine::Tweens::ActiveCount(), 1u);
}

}  // namespace
}  // namespace game_test
