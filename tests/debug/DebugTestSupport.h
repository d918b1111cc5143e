#pragma once
// Debug-menu tests: level management bootstrapped over prefab levels (tests/levels), the shipped
// "DebugMenu" and "DebugMenuSecretTrigger" templates in a resource root of their own, taps of the
// primary pointer, and the menu's own statics put back between tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "debug/DebugMenu.h"
#include "debug/DebugMenuSecretTrigger.h"
#include "debug/DebugTypes.h"
#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/core/Lifetime.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/scene/Find.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScaler.h"
#include "framework/events/DebugMenuEvents.h"
#include "tests/levels/LevelTestSupport.h"
#include "tests/support/TempDir.h"

namespace debug_test {

namespace Common = Vantro::Keldra::Common;
using Common::DebugMenu;
using Common::DebugMenuClosedEvent;
using Common::DebugMenuOpenedEvent;
using Common::DebugMenuSecretTrigger;
using level_test::EventBus;
using level_test::EventListener;
using level_test::N;
using level_test::ProgressionManager;

// Every opened and closed announcement, with its sender.
struct MenuEvents {
  std::vector<engine::Object*> openedSenders;
  std::vector<engine::Object*> closedSenders;
  std::vector<DebugMenu*> openedMenus;

  void OnOpened(engine::Object* sender, DebugMenuOpenedEvent e) {
    openedSenders.push_back(sender);
    openedMenus.push_back(e.DebugMenu.Get());
  }
  void OnClosed(engine::Object* sender, DebugMenuClosedEvent) { closedSenders.push_back(sender); }
  void Listen() {
    EventBus<DebugMenuOpenedEvent>::AddListener(
        EventListener<DebugMenuOpenedEvent>::Bind<&MenuEvents::OnOpened>(this));
    EventBus<DebugMenuClosedEvent>::AddListener(
        EventListener<DebugMenuClosedEvent>::Bind<&MenuEvents::OnClosed>(this));
  }
  void Stop() {
    EventBus<DebugMenuOpenedEvent>::RemoveListener(
        EventListener<DebugMenuOpenedEvent>::Bind<&MenuEvents::OnOpened>(this));
    EventBus<DebugMenuClosedEvent>::RemoveListener(
        EventListener<DebugMenuClosedEvent>::Bind<&MenuEvents::OnClosed>(this));
  }
};

class DebugTest : public level_test::LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    ResetStatics();
    for (const char* name : {"DebugMenu.json", "DebugMenuSecretTrigger.json"})
      std::filesystem::copy_file(std::filesystem::path(DIGEST_ASSETS_DIR) / "Resources" / name,
                                 templates.Path() / name);
    engine::Resources::SetRoots({Fixture("levels") / "Resources", templates.Path()});
  }
  void TearDown() override {
    menuEvents.Stop();
    LevelTest::TearDown();
    ResetStatics();
  }

  void RegisterTypes() override {
    Common::LevelManagement::RegisterLevelTypes();
    Common::RegisterDebugTypes();
  }

  static void ResetStatics() {
    EventBus<DebugMenuOpenedEvent>::Listeners.clear();
    EventBus<DebugMenuClosedEvent>::Listeners.clear();
  }

  // Four normal prefab levels in linear order, bootstrapped, the first one loaded.
  void StartLevels(int count = 4) {
    std::vector<level_test::LevelType> types(static_cast<size_t>(count), N);
    StartPrefabLevels(types).LoadFirstLevel();
    menuEvents.Listen();
  }

  // A press of the primary pointer before the next frame and its release after it: the frame sees
  // the press go down.
  void TapThenFrame(engine::Vector2 at, float dt) {
    engine::Input::InjectPointerDown(0, at);
    Frames(1, dt);
    engine::Input::InjectPointerUp(0, at);
  }
  // A click on the control, as the UI input routes it (two frames).
  void Click(engine::GameObject* control) {
    ASSERT_NE(control, nullptr);
    engine::Rect r = control->GetComponent<engine::UiRect>()->ReferenceRect();
    engine::Vector2 at = engine::UiScaler::FromScreen().ReferenceToScreen(
        engine::Vector2{r.x + r.width / 2, r.y + r.height / 2});
    engine::Input::InjectPointerDown(0, at);
    Frames(1);
    engine::Input::InjectPointerUp(0, at);
    Frames(1);
  }
  // The menu's button whose stored click calls `method`.
  static engine::GameObject* ButtonFor(DebugMenu& menu, std::string_view method) {
    std::vector<engine::Button*> buttons;
    menu.gameObject()->GetComponentsInChildren(buttons);
    for (engine::Button* b : buttons)
      for (size_t i = 0; i < b->onClick.GetPersistentEventCount(); ++i)
        if (b->onClick.GetPersistentMethodName(i) == method) return b->gameObject();
    return nullptr;
  }
  static DebugMenu* OpenMenu() {
    DebugMenu* menu = DebugMenuSecretTrigger::OpenDebugMenu();
    EXPECT_NE(menu, nullptr);
    return menu;
  }
  static DebugMenu* OpenedMenu() { return engine::FindFirstObjectByType<DebugMenu>(); }

  MenuEvents menuEvents;
  testsupport::TempDir templates;  // a resource root with the shipped templates
};

}  // namespace debug_test
