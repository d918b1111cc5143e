#pragma once
// The controller of the game screen. It switches the panels as the game flow announces the level
// start, a win or a loss; turns each click of the background button into a digestion boost and
// hides the tutorial hand at the first one; offers the end panels' two level commands through the
// level service locator; and lends the score manager the score counter label.
//
// Event handlers are listened to from OnEnable to OnDisable; the background button from the first
// Start to OnDestroy. A win or a loss brings its panel up kEndPanelDelay seconds later, each event
// with a routine of its own.
//
// A level loader that replaces only the level (the prefab loader) keeps this screen: when a level
// replaces another, the screen returns to the look it opened with and end panels still pending are
// dropped, as a freshly loaded scene would be.
#include <array>
#include <utility>

#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"
#include "engine/routine/Coroutine.h"
#include "framework/event_bus/EventSubscription.h"
#include "framework/events/LevelEvents.h"
#include "framework/events/LevelManagementEvents.h"
#include "framework/singletons/SceneSingleton.h"
#include "game/events/GameFlowEvents.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace Vantro::Game {

class UiManager : public Vantro::Keldra::Common::SceneSingleton<UiManager> {
 public:
  static constexpr float kEndPanelDelay = 1.5f;  // seconds from the win or loss to its panel

  engine::Ref<engine::GameObject> tutorialPanel;  // shown before the level starts
  engine::Ref<engine::GameObject> winPanel;
  engine::Ref<engine::GameObject> failPanel;
  engine::Ref<engine::Text> scoreCounter;  // the money balance, written by the score manager
  engine::Ref<engine::GameObject> gameplayPanel;
  engine::Ref<engine::GameObject> scorePanel;  // hidden when an end panel comes up
  engine::Ref<engine::GameObject> moneyIcon;   // placed by the scene; the controller leaves it alone
  engine::Ref<engine::Button> backgroundTapButton;
  engine::Ref<engine::GameObject> tutorialHand;  // optional; hidden at the first background tap

  [[nodiscard]] engine::Ref<engine::Text> ScoreCounter() const { return scoreCounter; }
  void SetScoreCounter(engine::Ref<engine::Text> label) { scoreCounter = std::move(label); }
  [[nodiscard]] engine::Ref<engine::GameObject> TutorialPanel() const { return tutorialPanel; }
  void SetTutorialPanel(engine::Ref<engine::GameObject> panel) { tutorialPanel = std::move(panel); }
  [[nodiscard]] engine::Ref<engine::GameObject> WinPanel() const { return winPanel; }
  void SetWinPanel(engine::Ref<engine::GameObject> panel) { winPanel = std::move(panel); }
  [[nodiscard]] engine::Ref<engine::GameObject> FailPanel() const { return failPanel; }
  void SetFailPanel(engine::Ref<engine::GameObject> panel) { failPanel = std::move(panel); }

  // The end panels' commands (bound in data): the next level, or the current one again, through
  // the active level loader. Without one, an error is logged and nothing happens.
  void NextSceneLoad();
  void SceneReload();

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void DescribeFields(engine::Fields<UiManager>& f);

 private:
  void SpeedingUpDigestion();
  void OnLevelStarted(engine::Object* sender, Vantro::Keldra::Common::LevelStartEvent e);
  void OnWinState(engine::Object* sender, WinStateEvent e);
  void OnFailState(engine::Object* sender, LoseStateEvent e);
  void OnLevelLoadCompleted(engine::Object* sender,
                            Vantro::Keldra::Common::LevelManagement::Events::LevelLoadCompletedEvent e);
  engine::Coroutine ShowWinPanelAfterDelay();
  engine::Coroutine ShowFailPanelAfterDelay();

  engine::Ref<engine::Button> _tapButtonListenedTo;
  Keldra::Common::EventBus::EventSubscription<Keldra::Common::LevelStartEvent> _onLevelStarted{
      Keldra::Common::EventBus::EventListener<Keldra::Common::LevelStartEvent>::Bind<
          &UiManager::OnLevelStarted>(this)};
  Keldra::Common::EventBus::EventSubscription<WinStateEvent> _onWin{
      Keldra::Common::EventBus::EventListener<WinStateEvent>::Bind<&UiManager::OnWinState>(this)};
  Keldra::Common::EventBus::EventSubscription<LoseStateEvent> _onLose{
      Keldra::Common::EventBus::EventListener<LoseStateEvent>::Bind<&UiManager::OnFailState>(this)};
  Keldra::Common::EventBus::EventSubscription<
      Keldra::Common::LevelManagement::Events::LevelLoadCompletedEvent>
      _onLevelLoaded{Keldra::Common::EventBus::EventListener<
          Keldra::Common::LevelManagement::Events::LevelLoadCompletedEvent>::
                         Bind<&UiManager::OnLevelLoadCompleted>(this)};

  // The panels this controller switches, with their visibility when it first started.
  struct OpeningLook {
    engine::Ref<engine::GameObject> panel;
    bool shown = false;
  };
  std::array<OpeningLook, 6> _openingLook;
  bool _openingLookTaken = false;
};

}  // namespace Vantro::Game
