/*
 * Checks what reporting a level as complete does to the stored progress, to the manager's flags
 * and to the event sent to listeners. The usual path is to load a prefab level, call
 * HandleLevelComplete and compare all three. With the safety checks active, one report is accepted
 * per loaded level, and a completed load opens the level for another. PlayerPrefs carries progress
 * into the next loader start, so tests seed or clear it before they load.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "framework/core/Constants.h"
#include "tests/levels/LevelTestSupport.h"

namespace {

using namespace level_test;
using engine::LogSeverity;
using Keys = Common::Core::Constants::PlayerPrefsKeys;

class LevelProgressionManagerTest : public LevelTest {
 protected:
  // A database of `levelCount` levels with level 2 loaded as virtual level 5.
  PrefabLevelLoader& LoadLevelTwoAsVirtualFive(int levelCount) {
    // The first load continues one past the stored success, so 1 and 4 lead to level 2 and virtual
    // level 5. The keys must be set before loading, and levelCount has to be at least 3 for index
    // 2 to exist. Keeping the two numbers different exposes code that mixes them up.
    engine::PlayerPrefs::SetInt(Keys::LastSuccessfulLevelIndex, 1);
    engine::PlayerPrefs::SetInt(Keys::LastSuccessfulVirtualLevelIndex, 4);
    auto& loader = StartPrefabLevels(std::vector<LevelType>(static_cast<size_t>(levelCount), N));
    loader.LoadFirstLevel();
    EXPECT_EQ(loader.CurrentLevelIndex(), 2);
    EXPECT_EQ(loader.VirtualCurrentLevelIndex(), 5);
    return loader;
  }
  static ProgressionManager& Manager() { return ProgressionManager::Instance(); }
};

TEST_F(LevelProgressionManagerTest, SuccessIsStoredOnceAndRepeatsAreIgnored) {
  // Index 2 is the last level of three, but has two more after it in a database of five.
  for (int levelCount : {3, 5}) {
    SCOPED_TRACE(levelCount);
    // Without this, the completed mark written in the pass with three levels would still be there
    // in the pass with five.
    engine::PlayerPrefs::DeleteAll();
    LoadLevelTwoAsVirtualFive(levelCount);
    log->Clear();

    Manager().HandleLevelComplete(true);

    EXPECT_EQ(engine::PlayerPrefs::GetInt(Keys::LastSuccessfulLevelIndex), 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Keys::LastSuccessfulVirtualLevelIndex), 5);
    // Only completing the last level of the database marks the list as completed.
    EXPECT_EQ(engine::PlayerPrefs::HasKey(Keys::DidCompleteAtLeastOnce), levelCount == 3);
    EXPECT_TRUE(Manager().DidHandleCompleteForCurrentLevel());
    EXPECT_TRUE(Manager().WasLatestCompleteASuccess());
    ASSERT_EQ(events.levelCompleted.size(), 1u);
    const LevelCompletedEvent& e = events.levelCompleted[0];
    EXPECT_EQ(e.LevelIndex(), 2);
    EXPECT_EQ(e.VirtualLevelIndex(), 5);
    EXPECT_TRUE(e.IsSuccess());
    // No score was passed, so the event carries the default of 0.
    EXPECT_EQ(e.Score(), 0);

    // With the key gone, a write by the repeated report would show up as the key coming back.
    engine::PlayerPrefs::DeleteKey(Keys::LastSuccessfulLevelIndex);
    // The repeat carries the opposite result and another score, so accepting it would flip the
    // success flag and add a second event.
    Manager().HandleLevelComplete(false, 9);
    EXPECT_TRUE(log->Contains(LogSeverity::Warning,
                              "ProgressionManager: Complete of level 2 already handled! Ignoring."));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(Keys::LastSuccessfulLevelIndex));
    EXPECT_TRUE(Manager().WasLatestCompleteASuccess());
    EXPECT_EQ(events.levelCompleted.size(), 1u);
    Restart();
  }
}

TEST_F(LevelProgressionManagerTest, FailureStoresNothingButIsStillAnnounced) {
  LoadLevelTwoAsVirtualFive(5);
  Manager().HandleLevelComplete(false, 120);
  // The stored values are still the seeded 1 and 4. A failure counts as handled and reaches
  // listeners with its score, but does not move progress forward.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(Keys::LastSuccessfulLevelIndex), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(Keys::LastSuccessfulVirtualLevelIndex), 4);
  EXPECT_FALSE(Manager().WasLatestCompleteASuccess());
  EXPECT_TRUE(Manager().DidHandleCompleteForCurrentLevel());
  ASSERT_EQ(events.levelCompleted.size(), 1u);
  EXPECT_FALSE(events.levelCompleted[0].IsSuccess());
  EXPECT_EQ(events.levelCompleted[0].Score(), 120);
}

TEST_F(LevelProgressionManagerTest, ReportForAnotherIndexLeavesTheLoadedLevelOpen) {
  auto& loader = StartPrefabLevels({N, N, N, N, N});
  loader.LoadFirstLevel();
  loader.LoadLevelWithIndex(1);
  // Level 1 is loaded while the report names level 4 and virtual level 11. The given numbers are
  // what gets stored and announced, and since 4 is the last index of five levels, the completed
  // mark is set too.
  Manager().HandleLevelComplete(true, 0, 4, 11);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(Keys::LastSuccessfulLevelIndex), 4);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(Keys::LastSuccessfulVirtualLevelIndex), 11);
  EXPECT_TRUE(engine::PlayerPrefs::HasKey(Keys::DidCompleteAtLeastOnce));
  // The handled flag belongs to the loaded level, so a report about a different index leaves it
  // false and level 1 can still be reported.
  EXPECT_FALSE(Manager().DidHandleCompleteForCurrentLevel());
  ASSERT_EQ(events.levelCompleted.size(), 1u);
  EXPECT_EQ(events.levelCompleted[0].LevelIndex(), 4);
  EXPECT_EQ(events.levelCompleted[0].VirtualLevelIndex(), 11);
}

TEST_F(LevelProgressionManagerTest, SafetyChecksRefuseReportsBeforeTheFirstLevel) {
  struct Case {
    bool editor;
    // Left empty, the choice falls to the editor flag: checks are on outside the editor and off
    // inside it.
    std::optional<bool> checks;
    bool refused;
  };
  // The first two rows use that default. The last two show an explicit value winning: true refuses
  // even in the editor, and false accepts even outside it.
  const Case cases[] = {
      {false, std::nullopt, true}, {true, std::nullopt, false}, {true, true, true}, {false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "editor " << c.editor << " checks " << c.checks.value_or(-1));
    engine::PlayerPrefs::DeleteAll();
    engine::Application::SetIsEditor(c.editor);
    StartPrefabLevels({N, N});
    log->Clear();

    // The two empty arguments are the level and virtual level index, which the manager then has to
    // work out itself.
    Manager().HandleLevelComplete(true, 0, std::nullopt, std::nullopt, c.checks);

    EXPECT_EQ(log->Contains(LogSeverity::Error,
                            "ProgressionManager: Cannot handle level complete, no levels are loaded yet!"),
              c.refused);
    EXPECT_EQ(events.levelCompleted.size(), c.refused ? 0u : 1u);
    // An accepted report is stored even though no level has been loaded yet.
    EXPECT_EQ(engine::PlayerPrefs::HasKey(Keys::LastSuccessfulLevelIndex), !c.refused);
    Restart();
  }
}

TEST_F(LevelProgressionManagerTest, WithoutChecksEveryReportIsRecorded) {
  LoadLevelTwoAsVirtualFive(5);
  Manager().HandleLevelComplete(true, 0, std::nullopt, std::nullopt, false);
  // With checks off, the second report for the same level is not ignored: it adds an event and
  // changes the latest result to failure.
  Manager().HandleLevelComplete(false, 0, std::nullopt, std::nullopt, false);
  EXPECT_EQ(events.levelCompleted.size(), 2u);
  EXPECT_FALSE(Manager().WasLatestCompleteASuccess());
}

TEST_F(LevelProgressionManagerTest, EachSwitchKeepsItsValueUntouched) {
  auto& loader = StartPrefabLevels({N, N, N});
  loader.LoadFirstLevel();
  // Index 2 is the last of three levels, so by default this success would set the completed mark
  // as well as both indexes.
  loader.LoadLevelWithIndex(2);
  // The five trailing false values turn off the updates of flags and stored progress. The safety
  // checks stay at their default, and the event is still sent.
  Manager().HandleLevelComplete(true, 0, std::nullopt, std::nullopt, std::nullopt, false, false, false, false,
                                false);
  EXPECT_FALSE(Manager().DidHandleCompleteForCurrentLevel());
  EXPECT_FALSE(Manager().WasLatestCompleteASuccess());
  EXPECT_FALSE(ProgressionManager::HasAnyProgressionData());
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(Keys::LastSuccessfulVirtualLevelIndex));
  EXPECT_EQ(events.levelCompleted.size(), 1u);
}

TEST_F(LevelProgressionManagerTest, EveryCompletedLoadOpensTheLevelAgain) {
  auto& loader = StartPrefabLevels({N, N});
  EXPECT_FALSE(ProgressionManager::HasAnyProgressionData());
  loader.LoadFirstLevel();
  Manager().HandleLevelComplete(true);
  EXPECT_TRUE(ProgressionManager::HasAnyProgressionData());
  EXPECT_TRUE(Manager().DidHandleCompleteForCurrentLevel());
  // Reloading the same level is enough to clear the handled flag; the index does not have to
  // change.
  loader.ReloadCurrentLevel();
  EXPECT_FALSE(Manager().DidHandleCompleteForCurrentLevel());
  // Accepted only because the reload opened the level again.
  Manager().HandleLevelComplete(true);
  loader.LoadNextLevel();
  EXPECT_FALSE(Manager().DidHandleCompleteForCurrentLevel());
  EXPECT_TRUE(Manager().WasLatestCompleteASuccess());  // loads keep the last result
}

TEST_F(LevelProgressionManagerTest, ListenerReportingAgainIsRejected) {
  auto& loader = StartPrefabLevels({N, N});
  loader.LoadFirstLevel();
  struct Echo {
    int calls = 0;
    void OnLevelCompleted(engine::Object*, LevelCompletedEvent) {
      // Reports from inside the event handler, while the outer call is still running. The call
      // counter limits this to one nested report, so a manager that wrongly accepted it would fail
      // the expectations below instead of recursing without end.
      if (++calls == 1) ProgressionManager::Instance().HandleLevelComplete(false);
    }
  } echo;
  EventBus<LevelCompletedEvent>::AddListener(
      EventListener<LevelCompletedEvent>::Bind<&Echo::OnLevelCompleted>(&echo));
  // The manager must mark the level as handled before it raises the event. Then the nested failure
  // meets the repeat check, leaving one call, a success as the latest result and a warning in the
  // log.
  Manager().HandleLevelComplete(true);
  EXPECT_EQ(echo.calls, 1);
  EXPECT_TRUE(Manager().WasLatestCompleteASuccess());
  EXPECT_TRUE(
      log->Contains(LogSeverity::Warning, "ProgressionManager: Complete of level 0 already handled!"));
}

}  // namespace
