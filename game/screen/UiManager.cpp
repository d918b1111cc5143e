/*
 * Switches the game screen's panels as levels start, end and are replaced, and turns background
 * taps into digestion boost events. Start records how the panels were first set; win and lose
 * events start delayed coroutines that swap the score panel for an end panel; loading a following
 * level stops those coroutines and puts the recorded look back. The next-level and reload commands
 * look up the active loader at the moment of the call.
 */
#include "game/screen/UiManager.h"

#include <fmt/format.h>

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/core/KeldraCommonException.h"
#include "framework/event_bus/EventBus.h"
#include "framework/events/LevelEvents.h"
#include "framework/events/LevelManagementEvents.h"
#include "game/events/GameEvents.h"
#include "game/events/GameFlowEvents.h"
#include "levels/progression/LevelServiceLocator.h"

namespace Vantro::Game {

using Keldra::Common::LevelStartEvent;
using Keldra::Common::EventBus::EventBus;
using Keldra::Common::EventBus::EventListener;
using Keldra::Common::LevelManagement::LevelServiceLocator;
using Keldra::Common::LevelManagement::Events::LevelLoadCompletedEvent;
using Keldra::Common::LevelManagement::Loaders::ILevelLoader;

namespace {

using Click = engine::Delegate<void()>;

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

// The locator's active loader, or null with an error naming `command`: a button must not crash
// the game because start-up registered no loader.
ILevelLoader* ActiveLoaderFor(std::string_view command) {
  ILevelLoader* loader = nullptr;
  try {
    loader = LevelServiceLocator::Instance().ActiveLoader();
  } catch (const Keldra::Common::Core::KeldraCommonException&) {
    // no locator registered: reported below like a missing loader
  }
  if (!loader)
    engine::Log::Error(fmt::format(
        "UiManager: {} needs an active level loader, but none is registered with the LevelServiceLocator. "
        "Check the module registry. Ignoring.",
        command));
  // May be null: both callers test it, so the command then does nothing beyond the logged error.
  return loader;
}

}  // namespace

void UiManager::OnEnable() {
  _onLevelStarted.Enable();
  _onWin.Enable();
  _onLose.Enable();
  _onLevelLoaded.Enable();
}

void UiManager::OnDisable() {
  _onLevelStarted.Disable();
  _onWin.Disable();
  _onLose.Disable();
  _onLevelLoaded.Disable();
}

void UiManager::Start() {
  if (engine::Button* b = backgroundTapButton.Get()) {
    b->onClick.AddListener(Click::Bind<&UiManager::SpeedingUpDigestion>(this));
    // Remembers which button holds the listener, so OnDestroy detaches from that one even if
    // backgroundTapButton has been reassigned.
    _tapButtonListenedTo = b;
  } else {
    engine::Log::Error(fmt::format(
        "UiManager: '{}' has no backgroundTapButton; taps will not boost digestion.", gameObject()->Name()));
  }
  _openingLook = {OpeningLook{tutorialPanel}, OpeningLook{winPanel},   OpeningLook{failPanel},
                  OpeningLook{gameplayPanel}, OpeningLook{scorePanel}, OpeningLook{tutorialHand}};
  // activeSelf is the panel's own flag, the same one SetActive writes back, so a panel under an
  // inactive parent is still recorded as on. Empty references are skipped here and again by Show.
  for (OpeningLook& look : _openingLook)
    if (engine::GameObject* panel = look.panel.Get()) look.shown = panel->activeSelf();
  // Events are heard from OnEnable on, so a load can complete before Start; until this is set,
  // OnLevelLoadCompleted has no look to restore and returns.
  _openingLookTaken = true;
}

void UiManager::OnDestroy() {
  if (engine::Button* b = _tapButtonListenedTo.Get())
    b->onClick.RemoveListener(Click::Bind<&UiManager::SpeedingUpDigestion>(this));
}

void UiManager::SpeedingUpDigestion() {
  EventBus<DigestionSpeedUpEvent>::Emit(this, DigestionSpeedUpEvent{});
  // Any tap ends the hint; OnLevelStarted brings it back for the next level.
  Show(tutorialHand, false);
}

void UiManager::OnLevelStarted(engine::Object*, LevelStartEvent) {
  Show(tutorialPanel, false);
  Show(tutorialHand, true);
  Show(gameplayPanel, true);
}

void UiManager::OnWinState(engine::Object*, WinStateEvent) {
  StartCoroutine(ShowWinPanelAfterDelay());
}

void UiManager::OnFailState(engine::Object*, LoseStateEvent) {
  StartCoroutine(ShowFailPanelAfterDelay());
}

// Only a level that replaces another: the session's first level comes with the screen as it opened.
void UiManager::OnLevelLoadCompleted(engine::Object*, LevelLoadCompletedEvent e) {
  // A negative index means no level came before: -1 returns here, while 0, the first level, goes
  // on to the reset.
  if (!_openingLookTaken || e.CurrentLevelIndexBeforeLoad() < 0) return;
  // Without this, a level left before kEndPanelDelay has passed would still open its end panel,
  // and hide scorePanel, over the new level.
  StopAllCoroutines();  // end panels of the level that was left
  for (const OpeningLook& look : _openingLook) Show(look.panel, look.shown);
}

engine::Coroutine UiManager::ShowWinPanelAfterDelay() {
  co_await engine::WaitForSeconds{kEndPanelDelay};
  Show(scorePanel, false);
  Show(winPanel, true);
}

engine::Coroutine UiManager::ShowFailPanelAfterDelay() {
  co_await engine::WaitForSeconds{kEndPanelDelay};
  Show(failPanel, true);
  Show(scorePanel, false);
}

void UiManager::NextSceneLoad() {
  if (ILevelLoader* loader = ActiveLoaderFor("NextSceneLoad")) loader->LoadNextLevel();
}

void UiManager::SceneReload() {
  if (ILevelLoader* loader = ActiveLoaderFor("SceneReload")) loader->ReloadCurrentLevel();
}

// The two loader commands are registered by name beside the fields, so stored data can refer to
// them; changing a string here cuts the link to data already saved.
void UiManager::DescribeFields(engine::Fields<UiManager>& f) {
  f.Add("tutorialPanel", &UiManager::tutorialPanel)
      .Add("winPanel", &UiManager::winPanel)
      .Add("failPanel", &UiManager::failPanel)
      .Add("scoreCounter", &UiManager::scoreCounter)
      .Add("gameplayPanel", &UiManager::gameplayPanel)
      .Add("scorePanel", &UiManager::scorePanel)
      .Add("moneyIcon", &UiManager::moneyIcon)
      .Add("backgroundTapButton", &UiManager::backgroundTapButton)
      .Add("tutorialHand", &UiManager::tutorialHand)
      .Method("NextSceneLoad", &UiManager::NextSceneLoad)
      .Method("SceneReload", &UiManager::SceneReload);
}

}  // namespace Vantro::Game
