/*
 * Checks the hidden gesture that opens the debug menu: enough taps near one corner of the screen
 * within a short time. Most tests build a trigger from stored fields, play frames with or without
 * a tap, and watch for an open menu and the events it raises. The trigger switches itself off
 * while a menu is open and on again after it closes. Others cover which kinds of run get the
 * shipped trigger, and which template the menu is made from.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "tests/debug/DebugTestSupport.h"

namespace debug_test {
namespace {

using Pivot = DebugMenuSecretTrigger::Pivot;

// A trigger made from stored fields, as the template's data makes one.
DebugMenuSecretTrigger* MakeTrigger(const std::string& storedFields) {
  // The fields are applied before the trigger is attached, so it joins its object with its
  // settings in place. Attaching hands ownership to the object; the returned pointer only refers
  // to the trigger.
  auto trigger = std::make_unique<DebugMenuSecretTrigger>();
  framework_test::ApplyStoredFields(*trigger, storedFields);
  engine::ConfigureNewBehaviour(trigger.get());
  engine::GameObject* object = engine::GameObject::Create("Trigger");
  return static_cast<DebugMenuSecretTrigger*>(object->Attach(std::move(trigger)));
}

// A tap in screen pixels, with y counted from the bottom, on the frame numbered from 1.
struct Tap {
  int frame;  // 1-based
  engine::Vector2 at;
};

// One tap sequence and the frame on which the menu must open; an empty opensAtFrame means it must
// never open. The duration is how long a tap counts, dt the length of each frame, both in seconds.
// The members with defaults come last so that most cases can leave them out.
struct TapCase {
  std::string name;
  Pivot pivot;
  int clickCount;
  float duration;
  float dt;
  std::vector<Tap> taps;
  int frames;
  std::optional<int> opensAtFrame;
  float timeScale = 1.0f;
  engine::Vector2 screen{1080, 1920};
  // Makes GoogleTest print the case by its name and not as raw bytes.
  friend void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }
};

class TriggerTapTest : public DebugTest, public ::testing::WithParamInterface<TapCase> {};

// Plays every frame of the case and notes the first one with an open menu. It goes on to the end
// after that, so a menu opening too late or a second one is caught as well.
TEST_P(TriggerTapTest, OpensTheMenuExactlyWhenEnoughRecentTapsLandNearTheCorner) {
  const TapCase& c = GetParam();
  StartLevels();
  engine::Screen::SetWidth(static_cast<int>(c.screen.x));
  engine::Screen::SetHeight(static_cast<int>(c.screen.y));
  engine::Time::SetTimeScale(c.timeScale);
  DebugMenuSecretTrigger* trigger =
      MakeTrigger(fmt::format(R"({{"pivot": {}, "radius": 100, "clickCount": {}, "duration": {}}})",
                              static_cast<int>(c.pivot), c.clickCount, c.duration));
  std::optional<int> opened;
  for (int frame = 1; frame <= c.frames; ++frame) {
    std::optional<engine::Vector2> tap;
    for (const Tap& t : c.taps)
      if (t.frame == frame) tap = t.at;
    // TapThenFrame plays a frame itself, so each pass of the loop advances exactly one frame and
    // the frame numbers of the case hold.
    if (tap)
      TapThenFrame(*tap, c.dt);
    else
      Frames(1, c.dt);
    if (!opened && OpenedMenu()) opened = frame;
  }
  EXPECT_EQ(opened, c.opensAtFrame);
  // Counts the opening events over the whole case, where the frame number alone would not show a
  // second opening.
  EXPECT_EQ(menuEvents.openedSenders.size(), c.opensAtFrame ? 1u : 0u) << "one menu at most";
  if (c.opensAtFrame) {
    // Opening also drops the counted taps; left over, they would count towards the next opening
    // once the trigger wakes.
    EXPECT_FALSE(trigger->enabled()) << "asleep while the menu is open";
    EXPECT_TRUE(trigger->ClickTimers().empty());
  }
}

// 30 pixels from the right edge and 40 from the bottom of a 1080 x 1920 screen, so 50 from the
// corner and well inside the radius of 100.
constexpr engine::Vector2 kNearBottomRight{1050, 40};

// Three taps at frames 1, 3 and 5 with 0.1 s frames span 0.4 s and open. Four frames of 0.5 s
// between taps make 2 s, past the 1.5 s a tap lasts. (980, 0) is exactly 100 from the corner and
// does not count. In the expiry cases the tap of frame 1 is 1.2 s old at frame 3's pass, so a tap
// on frame 3 still finds it and one on frame 4 does not. On the 540 x 960 window (30, 930) is
// about 42 from the top-left corner, which shows that the corner follows the screen size.
INSTANTIATE_TEST_SUITE_P(
    Taps, TriggerTapTest,
    ::testing::Values(
        TapCase{"ThreeQuickTapsNearTheCornerOpen",
                Pivot::BottomRight,
                3,
                1.5f,
                0.1f,
                {{1, kNearBottomRight}, {3, kNearBottomRight}, {5, kNearBottomRight}},
                8,
                5},
        // (900, 0) is 180 pixels from the corner: not counted, and the two before it stay counted.
        TapCase{"ATapBeyondTheRadiusIsIgnoredAndClearsNothing",
                Pivot::BottomRight,
                3,
                1.5f,
                0.1f,
                {{1, kNearBottomRight}, {3, {900, 0}}, {5, kNearBottomRight}, {7, kNearBottomRight}},
                9,
                7},
        TapCase{"TheRadiusIsExclusive", Pivot::BottomRight, 1, 1.5f, 0.1f, {{1, {980, 0}}}, 3, std::nullopt},
        TapCase{"TapsTwoSecondsApartNeverOpen",
                Pivot::BottomRight,
                3,
                1.5f,
                0.5f,
                {{1, kNearBottomRight}, {5, kNearBottomRight}, {9, kNearBottomRight}},
                12,
                std::nullopt},
        TapCase{
            "OneTapOpensWhenOneIsNeeded", Pivot::BottomRight, 1, 1.5f, 0.1f, {{1, kNearBottomRight}}, 2, 1},
        TapCase{"ZeroTapsNeededNeverOpens",
                Pivot::BottomRight,
                0,
                1.5f,
                0.1f,
                {{1, kNearBottomRight}, {3, kNearBottomRight}},
                5,
                std::nullopt},
        // The count is tested before the frame's expiry pass: the first tap is 1.2 s old at frame 3,
        // but the last pass (frame 2) saw it 0.6 s old.
        TapCase{"ATapAgedPastTheDurationSinceTheLastPassStillCounts",
                Pivot::BottomRight,
                2,
                1.0f,
                0.6f,
                {{1, kNearBottomRight}, {3, kNearBottomRight}},
                4,
                3},
        TapCase{"ATapThatAnExpiryPassSawOldIsGone",
                Pivot::BottomRight,
                2,
                1.0f,
                0.6f,
                {{1, kNearBottomRight}, {4, kNearBottomRight}},
                6,
                std::nullopt},
        // Unscaled time: a paused game still ages the taps, and still counts them.
        TapCase{"APausedGameStillCountsQuickTaps",
                Pivot::BottomRight,
                3,
                1.5f,
                0.1f,
                {{1, kNearBottomRight}, {3, kNearBottomRight}, {5, kNearBottomRight}},
                6,
                5,
                0.0f},
        TapCase{"APausedGameStillAgesSlowTaps",
                Pivot::BottomRight,
                3,
                1.5f,
                0.5f,
                {{1, kNearBottomRight}, {5, kNearBottomRight}, {9, kNearBottomRight}},
                10,
                std::nullopt,
                0.0f},
        TapCase{"TopLeftOfASmallWindow",
                Pivot::TopLeft,
                2,
                1.5f,
                0.1f,
                {{1, {30, 930}}, {3, {5, 955}}},
                4,
                3,
                1.0f,
                {540, 960}},
        TapCase{"TopRight", Pivot::TopRight, 1, 1.5f, 0.1f, {{1, {1040, 1880}}}, 2, 1},
        TapCase{"BottomLeft", Pivot::BottomLeft, 1, 1.5f, 0.1f, {{1, {10, 10}}}, 2, 1},
        TapCase{"AnotherCornerIsNotCounted",
                Pivot::BottomLeft,
                1,
                1.5f,
                0.1f,
                {{1, {1070, 1910}}},
                2,
                std::nullopt}),
    [](const auto& info) { return info.param.name; });

// The negative count is replaced by 0 in the field itself, and 0 means the gesture never opens the
// menu, not that it opens at once.
TEST_F(DebugTest, ANegativeClickCountCountsAsZeroWithAWarning) {
  StartLevels();
  DebugMenuSecretTrigger* trigger =
      MakeTrigger(R"({"pivot": 3, "radius": 100, "clickCount": -2, "duration": 1.5})");
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Warning, "has clickCount -2; counting it as 0"));
  EXPECT_EQ(trigger->clickCount, 0);
  // More taps than a count of 2 would need, each followed by an empty frame, so reading -2 as 2
  // would open the menu here.
  for (int i = 0; i < 4; ++i) {
    TapThenFrame(kNearBottomRight, 0.1f);
    Frames(1, 0.1f);
  }
  EXPECT_EQ(OpenedMenu(), nullptr);
}

// Follows one trigger through a whole cycle: open, ignore taps while open, close, wake up, survive
// a scene load, open again. One tap is enough, so each tap is a direct probe of whether the
// trigger is awake.
TEST_F(DebugTest, TheTriggerSleepsWhileAMenuIsOpenAndOutlivesSceneLoads) {
  StartLevels();
  engine::SceneManager::LoadScene("Scenes/Base.json");
  Frames(1);
  DebugMenuSecretTrigger* trigger =
      MakeTrigger(R"({"pivot": 3, "radius": 100, "clickCount": 1, "duration": 1})");
  TapThenFrame(kNearBottomRight, 0.1f);
  DebugMenu* menu = OpenedMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menuEvents.openedMenus, (std::vector<DebugMenu*>{menu}));
  // The event's sender is the menu itself, not the trigger that opened it.
  EXPECT_EQ(menuEvents.openedSenders, (std::vector<engine::Object*>{menu}));
  Frames(1, 0.1f);
  // This tap would open a second menu if the trigger were still counting.
  TapThenFrame(kNearBottomRight, 0.1f);
  EXPECT_EQ(engine::FindObjectsByType<DebugMenu>().size(), 1u) << "no second menu while one is open";

  menu->CloseDebugMenu();
  // Closing takes effect over a frame: afterwards the menu is gone and the trigger enabled again.
  Frames(1, 0.1f);
  EXPECT_EQ(OpenedMenu(), nullptr);
  EXPECT_EQ(menuEvents.closedSenders.size(), 1u);
  EXPECT_TRUE(trigger->enabled());

  engine::SceneManager::LoadScene("Scenes/Forest.json");
  Frames(1, 0.1f);
  // Has to stop the test on failure, since a destroyed trigger could not answer the tap that
  // follows.
  ASSERT_TRUE(engine::IsAlive(trigger)) << "the trigger is outside scene lifetime";
  TapThenFrame(kNearBottomRight, 0.1f);
  EXPECT_NE(OpenedMenu(), nullptr);
}

// One kind of run and whether it should get a trigger: either flag is enough, and only a run with
// neither goes without.
struct RunCase {
  bool editor;
  bool debugBuild;
  bool hasTrigger;
};

class TriggerStartHookTest : public DebugTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(TriggerStartHookTest, OnlyDevelopmentRunsGetTheShippedTrigger) {
  const RunCase& c = GetParam();
  StartLevels();
  engine::Application::SetIsEditor(c.editor);
  engine::Application::SetIsDebugBuild(c.debugBuild);
  // Calls the start hook directly, after the two flags are set, since it reads them to decide. It
  // returns null when no trigger is made.
  DebugMenuSecretTrigger* made = DebugMenuSecretTrigger::OnAfterFirstSceneLoad();
  EXPECT_EQ(made != nullptr, c.hasTrigger);
  EXPECT_EQ(engine::FindObjectsByType<DebugMenuSecretTrigger>().size(), c.hasTrigger ? 1u : 0u);
  // A run without a trigger has nothing further to check, and the lines below dereference the
  // pointer.
  if (!made) return;
  // The shipped trigger: five taps in the top-left corner within two seconds.
  EXPECT_EQ(made->pivot, Pivot::TopLeft);
  EXPECT_EQ(made->clickCount, 5);
  // The menu is checked before each tap, so the fourth must not open it and the fifth must. Each
  // pass takes two frames of 0.1 s, which puts the five taps within 0.8 s. (20, 1900) is about 28
  // pixels from the top-left corner of a 1080 x 1920 screen.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(OpenedMenu(), nullptr);
    TapThenFrame({20, 1900}, 0.1f);
    Frames(1, 0.1f);
  }
  EXPECT_NE(OpenedMenu(), nullptr);
}

// The full truth table of the two flags.
INSTANTIATE_TEST_SUITE_P(Runs, TriggerStartHookTest,
                         ::testing::Values(RunCase{false, false, false}, RunCase{true, false, true},
                                           RunCase{false, true, true}, RunCase{true, true, true}));

// A replacement menu class, for the override template.
class ShortMenu : public DebugMenu {};

// The same call is made twice with different resource folders: with an override present the menu
// must be of the override's class, and with no folders it must return null and log an error naming
// both templates.
TEST_F(DebugTest, TheOverrideTemplateWinsAndNoTemplateAtAllIsAnError) {
  StartLevels();
  // Registers the class only when it is not yet known, so repeating the test in one process does
  // not register it twice. The template below refers to it by this name.
  if (!engine::TypeRegistry::Find(typeid(ShortMenu)))
    engine::TypeRegistry::Register<ShortMenu, DebugMenu>("ShortMenu");
  testsupport::TempDir extra;
  std::ofstream(extra.Path() / "DebugMenuOverride.json")
      << R"({"prefab": {"name": "ShortMenu", "components": [
      {"type": "UiRect", "id": 2}, {"type": "Canvas", "id": 3}, {"type": "ShortMenu", "id": 4}]}})";
  // Adds the extra folder to the existing ones and keeps them, so the override is found next to
  // the usual resources.
  std::vector<std::filesystem::path> roots = engine::Resources::Roots();
  roots.push_back(extra.Path());
  engine::Resources::SetRoots(roots);
  DebugMenu* menu = DebugMenuSecretTrigger::OpenDebugMenu();
  // The cast gives null for a plain DebugMenu, so this fails if the ordinary template was used.
  EXPECT_NE(dynamic_cast<ShortMenu*>(menu), nullptr);
  menu->CloseDebugMenu();
  // Lets the closing finish before the folders are taken away.
  Frames(1);

  // No folders at all, so neither template can be found.
  engine::Resources::SetRoots({});
  EXPECT_EQ(DebugMenuSecretTrigger::OpenDebugMenu(), nullptr);
  EXPECT_TRUE(
      log->Contains(engine::LogSeverity::Error,
                    "the resources hold neither a \"DebugMenuOverride\" nor a \"DebugMenu\" template"));
}

}  // namespace
}  // namespace debug_test
