#pragma once
// The hidden debug menu of development runs: an overlay that pauses the game, moves between levels
// (the next one, the current one again, any one from a drop-down list), hides or shows every other
// canvas and wipes all saved data. DebugMenuSecretTrigger opens it from a template of the
// resources; the template binds its controls to the six actions below.
//
// Order: creation takes the menu's own Canvas, pauses the game when pauseGame is set (keeping the
// time scale it found) and emits DebugMenuOpenedEvent; the first start fills the level list from
// the locator's active database ("1" .. LevelCount, database order); destruction (CloseDebugMenu,
// or the menu's scene going) puts the time scale back and emits DebugMenuClosedEvent. Both events
// carry the menu and have it as sender. Every action is virtual, so a replacement menu
// ("DebugMenuOverride") may change any of them. Main thread only.
#include <string_view>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"

namespace engine {
class Canvas;
class Dropdown;
}  // namespace engine

namespace Vantro::Keldra::Common {

class DebugMenu : public engine::MonoBehaviour {
 public:
  static constexpr std::string_view TypeName = "DebugMenu";

  void Awake() override;
  void Start() override;

  // Reports the current level as completed with success to the ProgressionManager (which refuses
  // a second report for the same level with its warning), then loads the next level in any case.
  virtual void LoadNextLevel();
  // The current level again; nothing is reported.
  virtual void ReloadCurrentLevel();
  // The level of the selected option ("n" loads database index n - 1; the current one counts as a
  // reload); nothing without options. A label that is not a number raises std::invalid_argument.
  virtual void LoadLevelWithIndex();
  // Flips uiEnabled and gives every other canvas of the loaded scenes that enabled state.
  virtual void ToggleUI();
  // Deletes every saved key; the rest of this session's writes are kept in memory only, so the next
  // run starts as a fresh install. The running session keeps what it holds in memory.
  virtual void DeleteSaves();
  // Destroys the menu's object.
  virtual void CloseDebugMenu();

  void OnDestroy() override;

  // The visibility the last ToggleUI gave the other canvases; true at the start of each run (each
  // engine), shared by every menu of the run.
  [[nodiscard]] static bool UiEnabled();

  [[nodiscard]] engine::Dropdown* LevelDropdown() const { return levelDropdown.Get(); }
  [[nodiscard]] bool PausesGame() const { return pauseGame; }
  [[nodiscard]] engine::Canvas* OwnCanvas() const { return canvas.Get(); }

  static void DescribeFields(engine::Fields<DebugMenu>& f);

 protected:
  engine::Ref<engine::Dropdown> levelDropdown;
  bool pauseGame = false;

 private:
  // The run's (engine/RunLocal.h).
  struct RunState {
    bool uiEnabled = true;
  };
  engine::Ref<engine::Canvas> canvas;
  float oldTimeScale = 1.0f;
};

}  // namespace Vantro::Keldra::Common
