/*
 * Checks what a level database hands out and when it makes itself known. The first tests read
 * databases directly, one loaded from a stored resource and others filled in code, for order,
 * types, names and index limits. The later ones start databases through Bootstrap, which runs a
 * first and a second pass over the modules, and then look at the log and at LevelServiceLocator,
 * where the active database is registered.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/data/Resources.h"
#include "engine/log/Log.h"
#include "framework/modules/MultiInstanceModule.h"
#include "levels/LevelTypes.h"
#include "levels/levels/SceneLevel.h"
#include "tests/levels/LevelTestSupport.h"

namespace {

using namespace level_test;
using engine::LogSeverity;

using LevelDatabaseTest = LevelTest;

TEST_F(LevelDatabaseTest, StoredLevelsKeepTheirOrderTypesAndNames) {
  engine::Resources::SetRoots({Fixture("levels/Resources"), Fixture("levels_data/Resources")});
  auto* database = engine::Resources::Load<PrefabLevelDatabase>("PrefabLevels");
  ASSERT_NE(database, nullptr);

  ASSERT_EQ(database->LevelCount(), 2);
  EXPECT_EQ(database->Item(0).Name(), "LevelA");
  EXPECT_EQ(database->Item(0).LevelType(), T);
  EXPECT_EQ(database->Item(1).Name(), "LevelB");
  EXPECT_EQ(database->Item(1).LevelType(), LevelType::Bonus);
  // Entries are handed out by reference, not copied.
  EXPECT_EQ(&database->GetLevelWithIndex(1), &database->Levels()[1]);
  // The stored entry must lead to the very object that loading the template by name gives, not to
  // a second copy of it.
  EXPECT_EQ(database->GetLevelWithIndex(0).Prefab(), Template("LevelA"));
}

TEST_F(LevelDatabaseTest, IndexOutsideTheDatabaseIsTheCallersError) {
  auto& database = MakeModule<PrefabLevelDatabase>();
  database.SetLevels(PrefabLevels({N, N, T}));
  EXPECT_EQ(database.LevelCount(), 3);
  // Three levels give the valid indices 0 to 2. An index of 3 or -1 throws and is not clamped or
  // wrapped, and in an empty database even 0 throws.
  EXPECT_EQ(&database.Item(2), &database.Levels()[2]);
  EXPECT_THROW((void)database.Item(3), std::out_of_range);
  EXPECT_THROW((void)database.Item(-1), std::out_of_range);
  EXPECT_THROW((void)MakeModule<SceneLevelDatabase>().GetLevelWithIndex(0), std::out_of_range);
}

TEST_F(LevelDatabaseTest, SceneLevelIsNamedAfterItsSceneFile) {
  struct Case {
    const char* path;
    const char* name;
  };
  // The name is what follows the last slash or backslash, without its extension. A dot in a folder
  // name must not cut it short, so "a.b/Swamp" gives "Swamp".
  const Case cases[] = {
      {"a/b/Level7.scene", "Level7"},     {"Level7", "Level7"},   {"Levels/Forest.scene", "Forest"},
      {"Levels\\Desert.scene", "Desert"}, {"a.b/Swamp", "Swamp"}, {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SceneLevel(c.path, N).Name(), c.name) << c.path;
}

TEST_F(LevelDatabaseTest, EmptyDatabaseReportsItselfInTheFirstPassAndStillRegisters) {
  auto& database = MakeModule<PrefabLevelDatabase>();
  Bootstrap({&database});

  EXPECT_TRUE(
      log->Contains(LogSeverity::Error,
                    "PrefabLevelDatabase (base): Level count is 0. Did you forget to register your levels on "
                    "the level database?"));
  EXPECT_EQ(LevelServiceLocator::Instance().ActiveDatabase(), &database);
  EXPECT_TRUE(log->Contains(LogSeverity::Info,
                            "LevelServiceLocator: Registering level database (PrefabLevelDatabase)"));
}

// Listed after the database: records what the locator holds in each of its passes.
class LocatorProbe final : public Common::ModuleManagement::MultiInstanceModule<LocatorProbe> {
 public:
  Common::LevelManagement::Databases::ILevelDatabase* inFirstPass = nullptr;
  Common::LevelManagement::Databases::ILevelDatabase* inSecondPass = nullptr;

 protected:
  void Init() override { inFirstPass = LevelServiceLocator::Instance().ActiveDatabase(); }
  void InitSecondPass() override { inSecondPass = LevelServiceLocator::Instance().ActiveDatabase(); }
};

TEST_F(LevelDatabaseTest, DatabaseRegistersOnlyInTheSecondPass) {
  auto& database = MakeModule<SceneLevelDatabase>();
  database.SetLevels({SceneLevel("Scenes/Forest.json", N)});
  // A probe on the stack will do, since Bootstrap only needs a pointer to it. It has to come after
  // the database in the list.
  LocatorProbe probe;
  Bootstrap({&database, &probe});
  // The probe's first pass runs after the database's own, so null here proves that the database
  // had not registered in its first pass. A module must therefore wait for the second pass before
  // asking the locator for the database.
  EXPECT_EQ(probe.inFirstPass, nullptr);
  EXPECT_EQ(probe.inSecondPass, &database);
  EXPECT_FALSE(log->Contains(LogSeverity::Error, "Level count is"));
}

}  // namespace
