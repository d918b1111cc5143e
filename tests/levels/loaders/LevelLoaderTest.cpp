/*
 * Checks how a level loader chooses, announces and records the next level, using prefab levels
 * throughout. A test usually stores earlier progress in PlayerPrefs, starts the modules with
 * StartPrefabLevels, requests loads and compares the loader's indices with the events it emitted.
 * The real index points into the level list, while the virtual index counts the levels played and
 * so keeps growing when the list wraps around. Table tests start the modules once per case, so
 * each round ends in Restart, and where stored progress matters it begins by clearing PlayerPrefs,
 * which Restart leaves alone.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/store/PlayerPrefs.h"
#include "framework/core/Constants.h"
#include "framework/core/KeldraCommonException.h"
#include "framework/core/PossibleInfiniteLoopException.h"
#include "tests/levels/LevelTestSupport.h"

namespace {

using namespace level_test;
using Common::Core::KeldraCommonException;
using Common::Submodules::VantroFramework::Scripts::Core::PossibleInfiniteLoopException;
using engine::LogSeverity;
using Keys = Common::Core::Constants::PlayerPrefsKeys;

constexpr const char* kRandomStateKey = "level_loader_random_state";

// Writes only the values given, so an unset one stays absent from the store, which the loader
// treats differently from a stored false or 0. Call it before StartPrefabLevels, because the
// random mode and the virtual index are settled while the modules start.
void StoreProgress(std::optional<int> lastSuccessful, std::optional<bool> completedOnce,
                   std::optional<int> lastVirtual = std::nullopt) {
  if (lastSuccessful) engine::PlayerPrefs::SetInt(Keys::LastSuccessfulLevelIndex, *lastSuccessful);
  if (completedOnce) engine::PlayerPrefs::SetInt(Keys::DidCompleteAtLeastOnce, *completedOnce ? 1 : 0);
  if (lastVirtual) engine::PlayerPrefs::SetInt(Keys::LastSuccessfulVirtualLevelIndex, *lastVirtual);
}

using LevelLoaderTest = LevelTest;

TEST_F(LevelLoaderTest, FirstLoadOfAFreshInstall) {
  auto& loader = StartPrefabLevels({N, N, N});
  EXPECT_TRUE(log->Contains(
      LogSeverity::Info,
      "PrefabLevelLoader (base): Skipping virtual level index recovery because "
      "VirtualLevelIndexPersistence is Persistent, but LastSuccessfulVirtualLevelIndex does not "
      "have a value."));
  // An index of -1 means that no level has been loaded yet. The first load therefore goes from -1
  // to 0 on both counts, and there is no previous level to unload.
  EXPECT_EQ(loader.VirtualCurrentLevelIndex(), -1);
  EXPECT_EQ(loader.CurrentLevelIndex(), -1);

  loader.LoadFirstLevel();

  EXPECT_TRUE(loader.HasFirstLevelOfTheSessionLoaded());
  EXPECT_FALSE(loader.IsLoading());
  ASSERT_EQ(events.started.size(), 1u);
  ASSERT_EQ(events.completed.size(), 1u);
  const LevelLoadStartedEvent& s = events.started[0];
  EXPECT_EQ(s.CurrentLevelIndexBeforeLoad(), -1);
  EXPECT_EQ(s.CurrentLevelIndexAfterLoad(), 0);
  EXPECT_FALSE(s.IsReload());
  EXPECT_EQ(s.VirtualLevelIndexBeforeLoad(), -1);
  EXPECT_EQ(s.VirtualLevelIndexAfterLoad(), 0);
  const LevelLoadCompletedEvent& c = events.completed[0];
  EXPECT_EQ(c.CurrentLevelIndexBeforeLoad(), -1);
  EXPECT_EQ(c.CurrentLevelIndexAfterLoad(), 0);
  EXPECT_FALSE(c.IsReload());
  EXPECT_EQ(c.VirtualLevelIndexAfterLoad(), 0);
  // The name is built from the index; the template behind this entry is called LevelA.
  EXPECT_EQ(c.CurrentLevelNameAfterLoad(), "Level_0");
  EXPECT_TRUE(log->Contains(LogSeverity::Info,
                            "PrefabLevelLoader (base): Skipping unload because previousLevelIndex is -1."));
  EXPECT_EQ(&loader.CurrentLevelInDatabase(), &PrefabLevelDatabase::Instance().Levels()[0]);
}

TEST_F(LevelLoaderTest, LinearSuccessorPlaysTutorialsUntilTheListWasCompleted) {
  struct Case {
    std::vector<LevelType> types;
    std::optional<int> lastSuccessful;
    std::optional<bool> completedOnce;
    int expected;
  };
  // The search starts one after the last successful index and wraps: 4 + 1 in a list of five gives
  // 0. After completion it also steps over tutorials, so {N, T, T, N} goes from 0 past 1 and 2 to
  // 3. A stored 100 in a list of three gives 101 modulo 3 = 2.
  const Case cases[] = {
      {{N, N, N}, std::nullopt, std::nullopt, 0},  // fresh install
      {{N, N, N, N, N}, 4, std::nullopt, 0},       // wraps around
      {{T, N, N}, 0, std::nullopt, 1},
      {{T, N, N}, 2, std::nullopt, 0},  // tutorial still played
      {{T, N, N}, 2, false, 0},
      {{T, N, N}, 2, true, 1},  // tutorial skipped
      {{N, T, T, N}, 0, true, 3},
      {{N, T, N}, 1, true, 2},
      {{N, N, N}, -7, std::nullopt, 0},  // damaged stored indices still land inside the list
      {{N, N, N}, 100, std::nullopt, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "last " << c.lastSuccessful.value_or(-99) << " types "
                                    << c.types.size());
    // The store outlives Restart, so progress from the case before has to be removed before this
    // case writes its own.
    engine::PlayerPrefs::DeleteAll();
    StoreProgress(c.lastSuccessful, c.completedOnce);
    auto& loader = StartPrefabLevels(c.types, kLinear);
    loader.LoadFirstLevel();
    EXPECT_EQ(loader.CurrentLevelIndex(), c.expected);
    Restart();
  }
}

TEST_F(LevelLoaderTest, LoadNextLevelFollowsTheListAndWrapsAround) {
  // Tutorials sit at 0 and 3 and are skipped because the list counts as completed, which leaves 1,
  // 2 and 4 in turn. Six loads raise the virtual index from -1 to 5, although the real index wraps
  // after the third.
  StoreProgress(std::nullopt, true);  // completed once, but configured linear
  auto& loader = StartPrefabLevels({T, N, N, T, N}, kLinear);
  std::vector<int> visited;
  for (int i = 0; i < 6; ++i) {
    loader.LoadNextLevel();
    visited.push_back(loader.CurrentLevelIndex());
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 4, 1, 2, 4}));
  EXPECT_FALSE(loader.IsInRandomLevelMode());
  EXPECT_EQ(loader.VirtualCurrentLevelIndex(), 5);
}

TEST_F(LevelLoaderTest, OnlyTutorialsLeftAfterCompletionRaisesAndLoadsNothing) {
  // With the list completed every tutorial is skipped, and here there is nothing else, so the
  // search would go round without end. It raises before the started event, which is why the
  // indices and the loading flag are untouched.
  StoreProgress(0, true);
  auto& loader = StartPrefabLevels({T, T}, kLinear);
  EXPECT_THROW(loader.LoadFirstLevel(), PossibleInfiniteLoopException);
  EXPECT_TRUE(events.started.empty());
  EXPECT_EQ(loader.CurrentLevelIndex(), -1);
  EXPECT_FALSE(loader.IsLoading());
}

TEST_F(LevelLoaderTest, RandomModeStartsOnlyAfterTheListWasCompleted) {
  struct Case {
    std::string_view fields;
    std::optional<bool> completedOnce;
    bool random;
  };
  // Random mode needs both the randomized setting and a stored completion; either one alone leaves
  // the loader linear.
  const Case cases[] = {{kRandomized, std::nullopt, false},
                        {kRandomized, false, false},
                        {kRandomized, true, true},
                        {kLinear, true, false}};
  for (const Case& c : cases) {
    engine::PlayerPrefs::DeleteAll();
    StoreProgress(std::nullopt, c.completedOnce);
    EXPECT_EQ(StartPrefabLevels({N, N}, c.fields).IsInRandomLevelMode(), c.random) << c.fields;
    Restart();
  }
}

TEST_F(LevelLoaderTest, RandomPickIsNeverTheCurrentLevelNorATutorial) {
  StoreProgress(4, true);
  // The candidates are 1, 2, 4 and 5, as 0 and 3 are tutorials. 200 picks are plenty to reach all
  // four, and the fixture's fixed seed makes the sequence the same in each run.
  auto& loader = StartPrefabLevels({T, N, N, T, N, N}, kRandomized);
  loader.LoadFirstLevel();
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    int before = loader.CurrentLevelIndex();
    loader.LoadNextLevel();
    int now = loader.CurrentLevelIndex();
    EXPECT_NE(now, before);
    EXPECT_NE(PrefabLevelDatabase::Instance().Item(now).LevelType(), T) << now;
    seen.insert(now);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 4, 5}));
}

TEST_F(LevelLoaderTest, RandomPickWithNoOtherCandidateRaises) {
  StoreProgress(1, true);
  // Level 0 is a tutorial and level 1 is the current one, so no candidate remains. The failed pick
  // must leave level 1 current and emit nothing.
  auto& loader = StartPrefabLevels({T, N}, kRandomized);
  loader.LoadLevelWithIndex(1);
  // Drops the events of the load just made, so that the check for an empty list concerns only the
  // call that raises.
  events = EventLog{};
  events.Listen();
  EXPECT_THROW(loader.LoadNextLevel(), PossibleInfiniteLoopException);
  EXPECT_TRUE(events.started.empty());
  EXPECT_EQ(loader.CurrentLevelIndex(), 1);
}

// A list of one is the exception to the rule that a pick differs from the current level. The
// repeat still counts as a new level: it is not marked as a reload, and the virtual index goes up
// by one.
TEST_F(LevelLoaderTest, SingleLevelInRandomModeLoadsItAgainAsANewLevel) {
  StoreProgress(0, true);
  auto& loader = StartPrefabLevels({N}, kRandomized);
  loader.LoadFirstLevel();
  int virtualBefore = loader.VirtualCurrentLevelIndex();
  loader.LoadNextLevel();
  EXPECT_EQ(loader.CurrentLevelIndex(), 0);
  EXPECT_FALSE(events.completed.back().IsReload());
  EXPECT_EQ(loader.VirtualCurrentLevelIndex(), virtualBefore + 1);
}

// The loader saves the generator's state with each random pick, so that a player who restarts gets
// the same level back and not a new draw.
TEST_F(LevelLoaderTest, SavedRandomStateRepeatsTheLastRandomPickAfterARestart) {
  StoreProgress(2, true);
  const std::vector<LevelType> types{N, N, T, N, N, N, N, N};
  auto& first = StartPrefabLevels(types, kRandomized);
  first.LoadFirstLevel();
  first.LoadNextLevel();
  first.LoadNextLevel();
  const int lastPick = first.CurrentLevelIndex();
  ASSERT_TRUE(engine::PlayerPrefs::HasKey(kRandomStateKey));
  const std::string saved = engine::PlayerPrefs::GetString(kRandomStateKey);
  EXPECT_NE(saved.find("\"s0\":"), std::string::npos) << saved;

  // The saved state is the one from before the pick: drawing from it gives the same level.
  auto state = engine::Random::StateFromJson(saved, nullptr);
  ASSERT_TRUE(state.has_value());
  engine::Random::SetState(*state);
  // A single draw over all eight indices, tutorial included, must give the last pick.
  EXPECT_EQ(engine::Random::Range(0, static_cast<int>(types.size())), lastPick);

  // Restart seeds the generator differently, so an equal level can only come from the saved state.
  // The second run shows that repeating the pick leaves a state behind that repeats it once more.
  for (int run = 0; run < 2; ++run) {
    Restart();
    auto& next = StartPrefabLevels(types, kRandomized);
    next.LoadFirstLevel();
    EXPECT_EQ(next.CurrentLevelIndex(), lastPick) << "run " << run;
  }
}

TEST_F(LevelLoaderTest, UnusableSavedRandomStateIsReportedAndReplacedByAFreshPick) {
  struct Case {
    const char* stored;
    const char* problem;
  };
  // Each text breaks one requirement: it must be valid JSON, an object, hold all of s0 to s3 as
  // integers within the 32-bit range, and not have all four at 0. The warning has to name the
  // problem that applies.
  const Case cases[] = {
      {"not json at all", "not valid JSON"},
      {"", "not valid JSON"},
      {R"({"s0": 1, "s2": 3, "s3": 4})", R"(member "s1" is missing)"},
      {R"([1, 2, 3, 4])", "expected a JSON object"},
      {R"({"s0": 1, "s1": 2, "s2": 3, "s3": "4"})", R"(member "s3" must be an integer)"},
      {R"({"s0": 0, "s1": 0, "s2": 0, "s3": 0})", "all four members are 0"},
      {R"({"s0": 1, "s1": 2, "s2": 3, "s3": 99999999999})", "outside the 32-bit signed range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    engine::PlayerPrefs::DeleteAll();
    StoreProgress(0, true);
    engine::PlayerPrefs::SetString(kRandomStateKey, c.stored);
    log->Clear();
    auto& loader = StartPrefabLevels({N, T, N, N}, kRandomized);
    loader.LoadFirstLevel();

    bool warned = false;
    for (const engine::LogEntry& entry : log->Entries())
      warned = warned || (entry.severity == LogSeverity::Warning &&
                          entry.text.find("PrefabLevelLoader (base): Ignoring the saved random state under "
                                          "\"level_loader_random_state\"") != std::string::npos &&
                          entry.text.find(c.problem) != std::string::npos);
    EXPECT_TRUE(warned);
    // A broken state costs only the repeat of the last pick. The load itself goes through, and the
    // fresh pick still avoids the tutorial at index 1.
    ASSERT_EQ(events.completed.size(), 1u);
    EXPECT_NE(loader.CurrentLevelIndex(), 1);
    // The fresh pick saved a usable state over the broken one.
    EXPECT_TRUE(
        engine::Random::StateFromJson(engine::PlayerPrefs::GetString(kRandomStateKey), nullptr).has_value());
    Restart();
  }
}

TEST_F(LevelLoaderTest, RequestedIndexIsNormalisedAndDecidesTheReload) {
  struct Case {
    int current;  // loaded first, or -1 for none
    int requested;
    std::optional<bool> isReload;
    int loaded;
    bool reload;
    const char* warning;
  };
  // With five levels a request for 7 becomes 7 modulo 5 = 2, while a negative one becomes 0 and is
  // not wrapped. Without an explicit flag, the load is a reload when the normalised index equals
  // the current one, so 5 requested on level 0 reloads it. An explicit flag wins either way: level
  // 2 again can be a new level, and going from 1 to 3 can be a reload.
  const Case cases[] = {
      {-1, 7, std::nullopt, 2, false,
       "PrefabLevelLoader (base): Level index too high. Given: 7 LevelCount: 5. Applying modulo operator."},
      {2, 7, std::nullopt, 2, true, "Level index too high. Given: 7"},
      {-1, -3, std::nullopt, 0, false,
       "PrefabLevelLoader (base): Level index negative. Given: -3. Assuming 0."},
      {2, 2, false, 2, false, nullptr},
      {1, 3, true, 3, true, nullptr},
      {-1, 4, std::nullopt, 4, false, nullptr},
      {0, 5, std::nullopt, 0, true, "Level index too high. Given: 5 LevelCount: 5."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "current " << c.current << " requested " << c.requested);
    auto& loader = StartPrefabLevels({N, N, N, N, N});
    if (c.current >= 0) loader.LoadLevelWithIndex(c.current);
    // Read after the preparing load, which has already moved the virtual index, so that only the
    // effect of the tested request is measured.
    int virtualBefore = loader.VirtualCurrentLevelIndex();
    log->Clear();

    loader.LoadLevelWithIndex(c.requested, c.isReload);

    EXPECT_EQ(loader.CurrentLevelIndex(), c.loaded);
    EXPECT_EQ(events.completed.back().IsReload(), c.reload);
    // The virtual index follows the reload flag and not the change of level: the step from 1 to 3
    // marked as a reload leaves it alone.
    EXPECT_EQ(loader.VirtualCurrentLevelIndex(), virtualBefore + (c.reload ? 0 : 1));
    if (c.warning)
      EXPECT_TRUE(log->Contains(LogSeverity::Warning, c.warning));
    else
      EXPECT_FALSE(log->Contains(LogSeverity::Warning, "Level index"));
    Restart();
  }
}

TEST_F(LevelLoaderTest, ReloadKeepsTheVirtualIndexAndNextLevelAdvancesIt) {
  auto& loader = StartPrefabLevels({N, N, N});
  loader.LoadFirstLevel();
  // The reload leaves both indices at 0 and only its events are marked. The next level then moves
  // both to 1, with 0 reported as the level before.
  loader.ReloadCurrentLevel();
  EXPECT_EQ(loader.CurrentLevelIndex(), 0);
  EXPECT_EQ(loader.VirtualCurrentLevelIndex(), 0);
  EXPECT_TRUE(events.started.back().IsReload());
  loader.LoadNextLevel();
  EXPECT_EQ(loader.CurrentLevelIndex(), 1);
  EXPECT_EQ(loader.VirtualCurrentLevelIndex(), 1);
  EXPECT_EQ(events.completed.back().CurrentLevelIndexBeforeLoad(), 0);
  EXPECT_EQ(events.completed.back().CurrentLevelNameAfterLoad(), "Level_1");
}

TEST_F(LevelLoaderTest, VirtualIndexRecoveryDependsOnThePersistenceMode) {
  struct Case {
    const char* fields;
    std::optional<int> stored;
    int expected;
    const char* message;
  };
  // Mode 1 takes the stored virtual index over, so 41 is followed by 42 after the first load. Mode
  // 0 ignores it, and mode 1 without a stored value has nothing to take, so both of these begin at
  // -1 and reach 0.
  const Case cases[] = {
      {R"({"VirtualLevelIndexPersistence": 1})", 41, 41,
       "PrefabLevelLoader (base): Recovering virtual level index because VirtualLevelIndexPersistence is "
       "Persistent "
       "and found LastSuccessfulVirtualLevelIndex of 41."},
      {R"({"VirtualLevelIndexPersistence": 1})", std::nullopt, -1,
       "PrefabLevelLoader (base): Skipping virtual level index recovery because VirtualLevelIndexPersistence "
       "is "
       "Persistent, but LastSuccessfulVirtualLevelIndex does not have a value."},
      {R"({"VirtualLevelIndexPersistence": 0})", 41, -1,
       "PrefabLevelLoader (base): Skipping virtual level index recovery because VirtualLevelIndexPersistence "
       "is "
       "Volatile."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    engine::PlayerPrefs::DeleteAll();
    StoreProgress(std::nullopt, std::nullopt, c.stored);
    log->Clear();
    auto& loader = StartPrefabLevels({N, N}, c.fields);
    EXPECT_EQ(loader.VirtualCurrentLevelIndex(), c.expected);
    EXPECT_TRUE(log->Contains(LogSeverity::Info, c.message));
    loader.LoadFirstLevel();
    EXPECT_EQ(loader.VirtualCurrentLevelIndex(), c.expected + 1);
    Restart();
  }
}

// The warning does not stop the call, so two completed loads are expected.
TEST_F(LevelLoaderTest, SecondLoadFirstLevelWarnsAndStillLoads) {
  auto& loader = StartPrefabLevels({N, N});
  loader.LoadFirstLevel();
  loader.LoadFirstLevel();
  EXPECT_TRUE(log->Contains(LogSeverity::Warning,
                            "PrefabLevelLoader (base): LoadFirstLevel is called, but first level has already "
                            "loaded. Continuing anyway."));
  EXPECT_EQ(events.completed.size(), 2u);
}

TEST_F(LevelLoaderTest, LoadRequestedDuringALoadIsRefused) {
  StoreProgress(0, true);
  // Random mode matters here: if LoadNextLevel chose its level before noticing the running load,
  // it would draw from the generator and save a state.
  auto& loader = StartPrefabLevels({N, N, N, N}, kRandomized);
  // Listens for the start of a load and requests four more from inside it, one through each way of
  // loading. IsLoading must already be true when the started event goes out, since that is what
  // refuses them.
  struct Reentrant {
    PrefabLevelLoader* loader;
    bool sawLoading = false;
    void OnStarted(engine::Object*, LevelLoadStartedEvent) {
      sawLoading = loader->IsLoading();
      loader->LoadNextLevel();
      loader->LoadLevelWithIndex(3);
      loader->ReloadCurrentLevel();
      loader->LoadFirstLevel();
    }
  } reentrant{&loader};
  EventBus<LevelLoadStartedEvent>::AddListener(
      EventListener<LevelLoadStartedEvent>::Bind<&Reentrant::OnStarted>(&reentrant));

  // Loading by index draws nothing, so any random state found in the store afterwards could only
  // come from a refused request.
  loader.LoadLevelWithIndex(1);
  const std::string savedAfterFirstLoad = engine::PlayerPrefs::GetString(kRandomStateKey);
  // The listener refers to a local object, so it is taken off the bus before the test ends.
  EventBus<LevelLoadStartedEvent>::RemoveListener(
      EventListener<LevelLoadStartedEvent>::Bind<&Reentrant::OnStarted>(&reentrant));

  EXPECT_TRUE(reentrant.sawLoading);
  EXPECT_EQ(log->Count("PrefabLevelLoader (base): Already loading a level! Ignoring load request."), 4u);
  EXPECT_EQ(events.completed.size(), 1u);
  EXPECT_EQ(loader.CurrentLevelIndex(), 1);
  EXPECT_FALSE(loader.IsLoading());
  // The refused random request drew nothing and saved nothing.
  EXPECT_TRUE(savedAfterFirstLoad.empty());
}

// An exception from a listener passes through the loader to the caller, and the loading flag must
// still be cleared on the way out. If it stayed set, every later request would be refused as a
// load within a load.
TEST_F(LevelLoaderTest, RaisingListenerEndsTheLoadButNotLaterLoads) {
  auto& loader = StartPrefabLevels({N, N});
  struct Raiser {
    bool armed = true;
    void OnCompleted(engine::Object*, LevelLoadCompletedEvent) {
      if (armed) throw std::runtime_error("listener failed");
    }
  } raiser;
  EventBus<LevelLoadCompletedEvent>::AddListener(
      EventListener<LevelLoadCompletedEvent>::Bind<&Raiser::OnCompleted>(&raiser));
  EXPECT_THROW(loader.LoadFirstLevel(), std::runtime_error);
  EXPECT_FALSE(loader.IsLoading());
  raiser.armed = false;
  // Reaching level 1 shows that level 0 had become the current level before its completed event
  // was emitted; from -1 the next level would have been 0.
  loader.LoadNextLevel();
  EXPECT_EQ(loader.CurrentLevelIndex(), 1);
}

TEST_F(LevelLoaderTest, EmptyDatabaseRefusesEveryLoad) {
  auto& loader = StartPrefabLevels({});
  log->Clear();
  loader.LoadFirstLevel();
  loader.LoadNextLevel();
  loader.ReloadCurrentLevel();
  loader.LoadLevelWithIndex(0);
  loader.LoadLevelWithIndex(3, true);
  // One message for each of the five calls, whichever method was used and whatever index or flag
  // was given.
  EXPECT_EQ(
      log->Count("PrefabLevelLoader (base): Level count is 0, there is no level to load! Add levels to the "
                 "level database. Ignoring load request."),
      5u);
  EXPECT_TRUE(events.started.empty());
  EXPECT_EQ(loader.CurrentLevelIndex(), -1);
  // The flag is set by the attempt, even though no level was loaded. It therefore does not prove
  // that a current level exists, and the index of -1 has to be checked for that.
  EXPECT_TRUE(loader.HasFirstLevelOfTheSessionLoaded());
  EXPECT_FALSE(loader.IsLoading());
}

TEST_F(LevelLoaderTest, SmartLoadDecidesFromTheRecordedEnd) {
  // What SmartLoad is expected to do in a case: call one of the three load methods, or raise
  // because it cannot decide.
  enum class Then { First, Next, Reload, Raise };
  struct Case {
    bool firstLoaded;
    std::optional<bool> recordedSuccess;  // unset: nothing recorded for the current level
    Then then;
    const char* message;
  };
  // SmartLoad first asks whether the session has loaded a level, and only then how the current one
  // ended: success leads to the next level, a fail to a reload. A loaded level without a recorded
  // end is an error, as either choice would be a guess.
  const Case cases[] = {
      {false, std::nullopt, Then::First,
       "PrefabLevelLoader (base).SmartLoad: Calling LoadFirstLevel.\nBecause the first level of the session "
       "is not "
       "loaded yet."},
      {true, std::nullopt, Then::Raise,
       "PrefabLevelLoader (base).SmartLoad: The first level of the session is already loaded, and the "
       "current level "
       "is not completed yet. Cannot decide what to do.\nWhen a level is presently loaded, you need to call "
       "HandleLevelComplete on the active ProgressionManager to declare the current level as completed "
       "before "
       "trying to load a new level."},
      {true, true, Then::Next,
       "PrefabLevelLoader (base).SmartLoad: Calling LoadNextLevel.\nBecause the first level of the session "
       "is "
       "already loaded before, and the current level was completed with a success."},
      {true, false, Then::Reload,
       "PrefabLevelLoader (base).SmartLoad: Calling ReloadCurrentLevel.\nBecause the first level of the "
       "session is "
       "already loaded before, and the current level was completed with a fail."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    engine::PlayerPrefs::DeleteAll();
    auto& loader = StartPrefabLevels({N, N, N});
    if (c.firstLoaded) loader.LoadFirstLevel();
    // Recording the end loads nothing by itself; it only leaves the result for SmartLoad to read.
    // An unset value skips the call, so the level counts as still being played.
    if (c.recordedSuccess) ProgressionManager::Instance().HandleLevelComplete(*c.recordedSuccess);
    // Taken after the preparing load, so that exactly one more completed event, or none when
    // SmartLoad raises, can be put down to SmartLoad.
    size_t loadsBefore = events.completed.size();
    log->Clear();

    if (c.then == Then::Raise) {
      try {
        loader.SmartLoad();
        ADD_FAILURE() << "SmartLoad must refuse to guess";
      } catch (const KeldraCommonException& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
      }
      EXPECT_EQ(events.completed.size(), loadsBefore);
    } else {
      loader.SmartLoad();
      EXPECT_TRUE(log->Contains(LogSeverity::Info, c.message));
      ASSERT_EQ(events.completed.size(), loadsBefore + 1);
      const LevelLoadCompletedEvent& e = events.completed.back();
      EXPECT_EQ(e.IsReload(), c.then == Then::Reload);
      // Level 0 is current before the call, so only the next-level case arrives at 1. The first
      // load and the reload both end at 0, and the reload flag tells them apart.
      EXPECT_EQ(e.CurrentLevelIndexAfterLoad(), c.then == Then::Next ? 1 : 0);
    }
    Restart();
  }
}

TEST_F(LevelLoaderTest, SmartLoadWithoutAProgressionManagerSaysWhatIsMissing) {
  auto& database = MakeModule<PrefabLevelDatabase>();
  database.SetLevels(PrefabLevels({N}));
  auto& loader = MakeModule<PrefabLevelLoader>();
  Bootstrap({&database, &loader});
  // The first call needs no progression manager, because without a loaded level there is no
  // recorded end to ask for. Only the second call depends on one and raises.
  loader.SmartLoad();
  EXPECT_EQ(loader.CurrentLevelIndex(), 0);
  try {
    loader.SmartLoad();
    FAIL() << "no progression manager to ask";
  } catch (const KeldraCommonException& e) {
    EXPECT_NE(std::string(e.what()).find("No progression manager is registered"), std::string::npos)
        << e.what();
  }
}

TEST_F(LevelLoaderTest, SecondLoaderRegisteringFailsTheStartUp) {
  auto& database = MakeModule<PrefabLevelDatabase>();
  database.SetLevels(PrefabLevels({N}));
  auto& prefabLoader = MakeModule<PrefabLevelLoader>();
  auto& sceneLoader = MakeModule<SceneLevelLoader>();
  // The locator holds one active loader. The second to register, here the scene loader by its
  // place in the list, makes the start-up raise, and the first one stays registered.
  EXPECT_THROW(Bootstrap({&database, &prefabLoader, &sceneLoader}), KeldraCommonException);
  EXPECT_EQ(LevelServiceLocator::Instance().ActiveLoader(), &prefabLoader);
}

}  // namespace
