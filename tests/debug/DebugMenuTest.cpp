/*
 * Drives the debug menu through simulated pointer clicks and direct method calls on a running set
 * of levels, then checks the event logs, the time scale, the canvases and the stored data. Every
 * test first goes through StartLevels, which loads the first level and starts listening for menu
 * events, so events.started already holds one entry before the menu acts. Clicks come after at
 * least one frame with the menu open. The delete-saves fixture replaces the engine with one over a
 * folder on disk, so that a second engine can show what survived.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/SceneManager.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/SqliteStoreBackend.h"
#include "engine/ui/Canvas.h"
#include "tests/debug/DebugTestSupport.h"

namespace debug_test {
namespace {

using Labels = std::vector<std::string>;

// A menu made from stored fields on an object with its own canvas, as a template would make it.
DebugMenu* MakeMenu(const std::string& storedFields) {
  // The stored fields are applied before Attach, because the pause test expects the time scale to
  // follow pauseGame right after this call, with no frame in between. The object takes ownership
  // of the menu, so the returned pointer is valid only while the object lives.
  engine::GameObject* object = engine::GameObject::Create("Menu");
  object->AddComponent<engine::UiRect>();
  object->AddComponent<engine::Canvas>();
  auto menu = std::make_unique<DebugMenu>();
  framework_test::ApplyStoredFields(*menu, storedFields);
  return static_cast<DebugMenu*>(object->Attach(std::move(menu)));
}

struct PauseCase {
  std::string name;
  bool pauseGame;
  // The scale set before the menu exists, and the one expected back once it is gone.
  float before;
  float whileOpen;
  // Makes a failing case print its name instead of the raw bytes of the struct.
  friend void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }
};

// WithParamInterface is mixed in rather than TestWithParam, because DebugTest already brings the
// gtest Test base and a second one would clash.
class MenuPauseTest : public DebugTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(MenuPauseTest, TheTimeScaleIsZeroWhileAPausingMenuLivesAndComesBackAfterIt) {
  const PauseCase& c = GetParam();
  StartLevels();
  // Must come before the menu is made: this is the value the menu has to bring back. In
  // RaisedSpeed it goes 2 to 0 to 2, which tells restoring apart from a reset to 1.
  engine::Time::SetTimeScale(c.before);
  DebugMenu* menu = MakeMenu(c.pauseGame ? R"({"pauseGame": true})" : R"({"pauseGame": false})");
  EXPECT_EQ(engine::Time::TimeScale(), c.whileOpen);
  Frames(3);
  EXPECT_EQ(engine::Time::TimeScale(), c.whileOpen);
  menu->CloseDebugMenu();
  EXPECT_EQ(engine::Time::TimeScale(), c.whileOpen) << "the object goes at the end of the frame";
  Frames(1);
  EXPECT_EQ(engine::Time::TimeScale(), c.before);
  // Comparing whole lists proves exactly one announcement of each kind. The menu's object is gone
  // by now, so the pointer serves as an address to compare and must not be dereferenced.
  EXPECT_EQ(menuEvents.openedSenders, (std::vector<engine::Object*>{menu}));
  EXPECT_EQ(menuEvents.closedSenders, (std::vector<engine::Object*>{menu}));
}

// NoPause starts at 1.5 so that an untouched scale differs from both the paused 0 and the normal
// 1. The last argument turns each case name into part of the test name, so names must be unique
// and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Pause, MenuPauseTest,
                         ::testing::Values(PauseCase{"NormalSpeed", true, 1.0f, 0.0f},
                                           PauseCase{"RaisedSpeed", true, 2.0f, 0.0f},
                                           PauseCase{"NoPause", false, 1.5f, 1.5f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(DebugTest, AMenuGoingWithItsSceneRestoresTheTimeScaleAndSaysItClosed) {
  StartLevels();
  engine::SceneManager::LoadScene("Scenes/Base.json");
  Frames(1);
  engine::Time::SetTimeScale(2.0f);
  OpenMenu();
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f) << "the shipped menu pauses";
  // Nothing calls CloseDebugMenu here; the scene change alone has to remove the menu, restore the
  // scale and announce the closing once.
  engine::SceneManager::LoadScene("Scenes/Forest.json");
  Frames(1);
  EXPECT_EQ(OpenedMenu(), nullptr);
  EXPECT_EQ(engine::Time::TimeScale(), 2.0f);
  EXPECT_EQ(menuEvents.closedSenders.size(), 1u);
}

TEST_F(DebugTest, TheLevelListShowsOneBasedNumbersAndLoadsTheChosenDatabaseIndex) {
  StartLevels(4);
  DebugMenu* menu = OpenMenu();
  Frames(1);  // first start fills the list
  engine::Dropdown* list = menu->LevelDropdown();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->options(), (Labels{"1", "2", "3", "4"}));

  // Through the controls: open the list, choose "4", press the load button.
  Click(list->gameObject());
  ASSERT_TRUE(list->IsExpanded());
  // Items count from zero while labels count from one, so item 3 carries "4" and stands for level
  // index 3.
  Click(list->ItemObject(3));
  EXPECT_EQ(list->SelectedText(), "4");
  Click(ButtonFor(*menu, "LoadLevelWithIndex"));
  ASSERT_EQ(events.started.size(), 2u);
  EXPECT_EQ(events.started.back().CurrentLevelIndexAfterLoad(), 3);
  EXPECT_FALSE(events.started.back().IsReload());
  // The level index jumps from 0 to 3, but the virtual index moves by one, from 0 to 1.
  EXPECT_EQ(events.started.back().VirtualLevelIndexAfterLoad(), 1);

  // The label of the current level reloads it.
  menu->LoadLevelWithIndex();
  // The dropdown still shows "4" and index 3 is now current, so this third start is a reload and
  // the virtual index stays at 1.
  ASSERT_EQ(events.started.size(), 3u);
  EXPECT_EQ(events.started.back().CurrentLevelIndexAfterLoad(), 3);
  EXPECT_TRUE(events.started.back().IsReload());
  EXPECT_EQ(events.started.back().VirtualLevelIndexAfterLoad(), 1);
  EXPECT_TRUE(events.levelCompleted.empty()) << "choosing a level reports no completion";
}

TEST_F(DebugTest, AnEmptyLevelListDoesNothingAndALabelThatIsNoNumberIsRaised) {
  StartLevels(2);
  DebugMenu* menu = OpenMenu();
  Frames(1);
  menu->LevelDropdown()->ClearOptions();
  menu->LoadLevelWithIndex();
  EXPECT_EQ(events.started.size(), 1u);
  // "2x" starts with a valid number, so it checks that the whole label is parsed and not just its
  // leading digits.
  for (const char* label : {"two", "", "2x", "-"}) {
    menu->LevelDropdown()->SetOptions({label});
    EXPECT_THROW(menu->LoadLevelWithIndex(), std::invalid_argument) << label;
  }
  EXPECT_EQ(events.started.size(), 1u);
}

TEST_F(DebugTest, NextLevelRecordsTheSuccessAndLoadsTheNextLevelEvenWhenAlreadyRecorded) {
  StartLevels(4);
  DebugMenu* menu = OpenMenu();
  Frames(1);
  Click(ButtonFor(*menu, "LoadNextLevel"));
  ASSERT_EQ(events.levelCompleted.size(), 1u);
  EXPECT_EQ(events.levelCompleted[0].LevelIndex(), 0);
  EXPECT_EQ(events.levelCompleted[0].VirtualLevelIndex(), 0);
  EXPECT_TRUE(events.levelCompleted[0].IsSuccess());
  // Level 0 is recorded as the last success while the load has already moved on to level 1.
  EXPECT_EQ(ProgressionManager::LastSuccessfulLevelIndex().Value(), 0);
  EXPECT_EQ(ProgressionManager::LastSuccessfulVirtualLevelIndex().Value(), 0);
  EXPECT_EQ(events.completed.back().CurrentLevelIndexAfterLoad(), 1);

  // Level 1 already reported by someone else: the menu's report is refused, the load still happens.
  ProgressionManager::Instance().HandleLevelComplete(true);
  menu->LoadNextLevel();
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Warning,
                            "ProgressionManager: Complete of level 1 already handled! Ignoring."));
  // One entry came from the click and one from the direct HandleLevelComplete; a third would mean
  // the refused report was still announced.
  EXPECT_EQ(events.levelCompleted.size(), 2u);
  EXPECT_EQ(events.completed.back().CurrentLevelIndexAfterLoad(), 2);
}

TEST_F(DebugTest, ReloadReportsNothingAndKeepsTheVirtualIndex) {
  StartLevels(3);
  DebugMenu* menu = OpenMenu();
  Frames(1);
  Click(ButtonFor(*menu, "ReloadCurrentLevel"));
  ASSERT_EQ(events.started.size(), 2u);
  EXPECT_TRUE(events.started.back().IsReload());
  EXPECT_EQ(events.started.back().CurrentLevelIndexAfterLoad(), 0);
  EXPECT_EQ(events.started.back().VirtualLevelIndexAfterLoad(), 0);
  EXPECT_TRUE(events.levelCompleted.empty());
}

TEST_F(DebugTest, ToggleUiHidesEveryOtherCanvasOnceAndShowsThemAgainAcrossMenus) {
  StartLevels();
  auto canvasNamed = [](const char* name, bool enabled) {
    engine::GameObject* o = engine::GameObject::Create(name);
    o->AddComponent<engine::UiRect>();
    auto* c = o->AddComponent<engine::Canvas>();
    c->SetEnabled(enabled);
    return c;
  };
  engine::Canvas* game = canvasNamed("Game", true);
  // Starts disabled to show that toggling sets one common state and does not remember what each
  // canvas had before.
  engine::Canvas* hidden = canvasNamed("Hidden", false);
  engine::GameObject* inactive = engine::GameObject::Create("Inactive");
  inactive->AddComponent<engine::Canvas>();
  inactive->SetActive(false);
  DebugMenu* menu = OpenMenu();
  Frames(1);
  Click(ButtonFor(*menu, "ToggleUI"));
  EXPECT_FALSE(DebugMenu::UiEnabled());
  EXPECT_FALSE(game->enabled());
  EXPECT_FALSE(hidden->enabled());
  EXPECT_FALSE(inactive->GetComponent<engine::Canvas>()->enabled()) << "inactive objects' canvases too";
  EXPECT_TRUE(menu->OwnCanvas()->enabled());

  // A later menu goes on from the state the last one left.
  menu->CloseDebugMenu();
  Frames(1);
  EXPECT_FALSE(game->enabled()) << "closing does not restore hidden canvases";
  DebugMenu* second = OpenMenu();
  // The flag is static and was left false by the first menu, so a single toggle on the new menu
  // turns everything on.
  second->ToggleUI();
  EXPECT_TRUE(DebugMenu::UiEnabled());
  EXPECT_TRUE(game->enabled());
  EXPECT_TRUE(hidden->enabled()) << "every other canvas gets the new state, also one that was off before";
  EXPECT_TRUE(second->OwnCanvas()->enabled());
}

// The debug menu's delete-saves while the game runs, then a restart on the same folder.
class DeleteSavesTest : public DebugTest {
 protected:
  void StartOnDisk() {
    engine::EngineOptions options;
    options.assetsDir = Fixture("levels");
    options.store =
        std::make_unique<engine::KeyValueStore>(std::make_unique<engine::SqliteStoreBackend>(data.Path()));
    options.randomSeed = 0;
    MakeEngine(std::move(options));
    // Set after MakeEngine so the roots apply to the new engine, and before StartLevels, which
    // needs them to load the levels.
    engine::Resources::SetRoots({Fixture("levels") / "Resources", templates.Path()});
    StartLevels(3);
  }
  // The process ends and starts again: a new engine over the same folder, nothing remembered.
  void RestartOnDisk() {
    // The order matters: the listeners go first because StartLevels adds them again, and the old
    // engine must be gone before a new one can be made. The fresh event log lets the caller count
    // starts from one.
    menuEvents.Stop();
    engine.reset();
    Forget();
    events = level_test::EventLog{};
    StartOnDisk();
  }

  // Shared by both engines, so whatever the first one committed is there for the second to read.
  testsupport::TempDir data;
};

TEST_F(DeleteSavesTest, ARestartAfterDeleteSavesIsAFreshInstallWhateverTheSessionWroteAfterIt) {
  StartOnDisk();
  DebugMenu* menu = OpenMenu();
  Frames(1);
  menu->LoadNextLevel();
  menu->LoadNextLevel();
  engine::PlayerPrefs::SetInt("Money", 1500);
  Frames(1);  // committed
  Click(ButtonFor(*menu, "DeleteSaves"));
  EXPECT_FALSE(ProgressionManager::HasAnyProgressionData());
  // The default of -1 differs from both amounts written, so reading it means the key is absent.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Money", -1), -1);

  // The running game goes on writing its state (a payout, a completion) and quits.
  engine::PlayerPrefs::SetInt("Money", 1600);
  menu->LoadNextLevel();
  EXPECT_TRUE(ProgressionManager::HasAnyProgressionData()) << "this session still reads what it writes";
  // Gives the late writes frames in which they could be committed, as the earlier 1500 was.
  // Without them the check after the restart would prove little.
  Frames(2);

  RestartOnDisk();
  EXPECT_FALSE(ProgressionManager::HasAnyProgressionData());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Money", -1), -1);
  ASSERT_EQ(events.started.size(), 1u);
  EXPECT_EQ(events.started[0].CurrentLevelIndexAfterLoad(), 0) << "the first level, as on a fresh install";
  EXPECT_EQ(events.started[0].VirtualLevelIndexAfterLoad(), 0) << "no virtual index recovered";
}

}  // namespace
}  // namespace debug_test
