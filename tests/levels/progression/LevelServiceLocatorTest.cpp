/*
 * Exercises the locator that hands out the active level loader, level database and progression
 * manager. Registering the same instance again only logs a warning, while a different one throws
 * and leaves the first in place. The start-up tests depend on module order: a loader that comes up
 * before the locator makes the whole start-up throw. The remaining tests read the current level
 * record through the active loader and check how lookups behave with nothing registered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/log/Log.h"
#include "framework/core/KeldraCommonException.h"
#include "tests/levels/LevelTestSupport.h"

namespace {

using namespace level_test;
using Common::Core::KeldraCommonException;
using engine::LogSeverity;

using LevelServiceLocatorTest = LevelTest;

TEST_F(LevelServiceLocatorTest, SameInstanceOnlyWarnsAnotherOneRaisesAndTheFirstStays) {
  auto& loader = StartPrefabLevels({N, N});
  LevelServiceLocator& locator = LevelServiceLocator::Instance();
  auto& database = PrefabLevelDatabase::Instance();
  auto& manager = ProgressionManager::Instance();

  struct Case {
    const char* what;
    std::function<void()> again;
    std::function<void()> another;
    const char* warning;
    const char* error;
  };
  // These objects are not started as modules; they only serve as instances with a different
  // address. The database is even of another class than the registered one, so the refusal goes by
  // role and not by concrete type.
  PrefabLevelLoader otherLoader;
  SceneLevelDatabase otherDatabase;
  ProgressionManager otherManager;
  const Case cases[] = {
      {"loader", [&] { locator.RegisterActiveLoader(loader); },
       [&] { locator.RegisterActiveLoader(otherLoader); },
       "LevelServiceLocator: The same level loader is trying to register itself again. Ignoring.",
       "LevelServiceLocator: Multiple level loaders detected! Check the module registry and make sure there "
       "is only "
       "one level loader registered."},
      {"database", [&] { locator.RegisterActiveDatabase(database); },
       [&] { locator.RegisterActiveDatabase(otherDatabase); },
       "LevelServiceLocator: The same level database is trying to register itself again. Ignoring.",
       "LevelServiceLocator: Multiple level databases detected! Check the module registry and make sure "
       "there is "
       "only one level database registered."},
      {"progression manager", [&] { locator.RegisterActiveProgressionManager(manager); },
       [&] { locator.RegisterActiveProgressionManager(otherManager); },
       "LevelServiceLocator: The same progression manager is trying to register itself again. Ignoring.",
       "LevelServiceLocator: Multiple progression managers detected! Check the module registry and make sure "
       "there "
       "is only one progression manager registered."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The harmless repeat runs before the refused instance, so the warning is checked while the
    // slot still holds the original.
    c.again();
    EXPECT_TRUE(log->Contains(LogSeverity::Warning, c.warning));
    try {
      c.another();
      // ADD_FAILURE lets the loop go on to the other roles, where FAIL would return from the test
      // at the first one.
      ADD_FAILURE() << "a second instance must be refused";
    } catch (const KeldraCommonException& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
  EXPECT_EQ(locator.ActiveLoader(), &loader);
  EXPECT_EQ(locator.ActiveDatabase(), &database);
  EXPECT_EQ(locator.ActiveProgressionManager(), &manager);
  // A count of one shows that neither the repeat nor the refused instance logged a registration of
  // its own.
  for (const char* line : {"LevelServiceLocator: Registering level loader (PrefabLevelLoader)",
                           "LevelServiceLocator: Registering level database (PrefabLevelDatabase)",
                           "LevelServiceLocator: Registering progression manager (ProgressionManager)"})
    EXPECT_EQ(log->Count(line), 1u) << line;
}

TEST_F(LevelServiceLocatorTest, LoaderListedBeforeTheLocatorFailsTheStartUp) {
  auto& loader = MakeModule<PrefabLevelLoader>();
  try {
    // The list order is the point here: the loader stands before the locator it looks up.
    framework_test::Bootstrap(
        {&MakeModule<EventBusConfigModule>(), &loader, &MakeModule<LevelServiceLocator>()});
    FAIL() << "the loader needs the locator in its first pass";
  } catch (const KeldraCommonException& e) {
    EXPECT_NE(std::string(e.what()).find("No instances of LevelServiceLocator is registered!"),
              std::string::npos);
  }
}

TEST_F(LevelServiceLocatorTest, CurrentLevelRecordFollowsTheActiveLoader) {
  // With no loader started there is no record, which differs from the later state where a record
  // exists but holds -1.
  EXPECT_FALSE(Common::LevelStartEvent::CurrentLevel().has_value());
  auto& loader = StartPrefabLevels({N, N, N});
  auto before = Common::LevelStartEvent::CurrentLevel();
  ASSERT_TRUE(before.has_value());
  EXPECT_EQ(before->LevelIndex, -1);
  EXPECT_EQ(before->VirtualIndex, -1);

  loader.LoadLevelWithIndex(2);
  auto after = Common::LevelStartEvent::CurrentLevel();
  ASSERT_TRUE(after.has_value());
  // Asking for index 2 as the first load gives level index 2 and virtual index 0, so swapping the
  // two fields would show up here.
  EXPECT_EQ(after->LevelIndex, 2);
  EXPECT_EQ(after->VirtualIndex, 0);
}

TEST_F(LevelServiceLocatorTest, MissingModulesAreNamedWhenNeeded) {
  Bootstrap({});
  LevelServiceLocator& locator = LevelServiceLocator::Instance();
  // The Active getter returns null for an empty slot, while the Require getters throw.
  EXPECT_EQ(locator.ActiveLoader(), nullptr);
  EXPECT_THROW((void)locator.RequireActiveLoader(), KeldraCommonException);
  EXPECT_THROW((void)locator.RequireActiveDatabase(), KeldraCommonException);
  EXPECT_THROW((void)locator.RequireActiveProgressionManager(), KeldraCommonException);
  EXPECT_THROW((void)ProgressionManager::CurrentLevelIndex(), KeldraCommonException);
}

}  // namespace
