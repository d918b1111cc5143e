/*
 * Runs the debug overlay from creation to destruction and turns its controls into calls on the
 * level, canvas and save services. Awake and OnDestroy are a pair: the second puts back the time
 * scale the first saved, and each emits the event by which the secret trigger sleeps or wakes.
 * Start writes the 1-based labels that LoadLevelWithIndex later parses, so the two must keep one
 * format. The visibility flag is kept per run, so it outlasts each menu.
 */
#include "debug/DebugMenu.h"

#include <fmt/format.h>

#include <charconv>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/RunLocal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/Find.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "framework/event_bus/EventBus.h"
#include "framework/events/DebugMenuEvents.h"
#include "levels/progression/LevelServiceLocator.h"
#include "levels/progression/ProgressionManager.h"

namespace Vantro::Keldra::Common {

using LevelManagement::LevelServiceLocator;
using LevelManagement::ProgressionManager;

void DebugMenu::DescribeFields(engine::Fields<DebugMenu>& f) {
  f.Add("levelDropdown", &DebugMenu::levelDropdown)
      .Add("pauseGame", &DebugMenu::pauseGame)
      .Method("LoadNextLevel", &DebugMenu::LoadNextLevel)
      .Method("ReloadCurrentLevel", &DebugMenu::ReloadCurrentLevel)
      .Method("LoadLevelWithIndex", &DebugMenu::LoadLevelWithIndex)
      .Method("ToggleUI", &DebugMenu::ToggleUI)
      .Method("DeleteSaves", &DebugMenu::DeleteSaves)
      .Method("CloseDebugMenu", &DebugMenu::CloseDebugMenu);
}

void DebugMenu::Awake() {
  canvas = engine::Ref<engine::Canvas>(GetComponent<engine::Canvas>());
  if (!canvas)
    engine::Log::Warning(fmt::format(
        "DebugMenu: '{}' carries no Canvas of its own, so ToggleUI hides every canvas, the menu's too.",
        gameObject()->Name()));
  if (pauseGame) {
    // Saved before the scale is zeroed, since OnDestroy restores it: a game running at 0.5 pauses
    // at 0 and goes back to 0.5.
    oldTimeScale = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0.0f);
  }
  EventBus::EventBus<DebugMenuOpenedEvent>::Emit(this, DebugMenuOpenedEvent(engine::Ref<DebugMenu>(this)));
}

void DebugMenu::Start() {
  engine::Dropdown* dropdown = levelDropdown.Get();
  if (!dropdown) {
    engine::Log::Error(fmt::format(
        "DebugMenu: '{}' has no levelDropdown; no level can be chosen from a list.", gameObject()->Name()));
    return;
  }
  const int count = LevelServiceLocator::Instance().RequireActiveDatabase().LevelCount();
  std::vector<std::string> labels;
  // A negative count cast straight to size_t would ask for a huge reservation; clamped to 0, it
  // leaves the list empty, as the loop then adds nothing.
  labels.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int level = 1; level <= count; ++level) labels.push_back(std::to_string(level));
  dropdown->ClearOptions();
  dropdown->AddOptions(labels);
}

void DebugMenu::LoadNextLevel() {
  ProgressionManager::Instance().HandleLevelComplete(true);
  LevelServiceLocator::Instance().RequireActiveLoader().LoadNextLevel();
}

void DebugMenu::ReloadCurrentLevel() {
  LevelServiceLocator::Instance().RequireActiveLoader().ReloadCurrentLevel();
}

void DebugMenu::LoadLevelWithIndex() {
  engine::Dropdown* dropdown = levelDropdown.Get();
  if (!dropdown) return;
  std::optional<std::string> label = dropdown->SelectedText();
  if (!label) return;
  int level = 0;
  const char* end = label->data() + label->size();
  auto [at, error] = std::from_chars(label->data(), end, level);
  // from_chars stops at the first character it can't use, so the end check turns away "3b", and
  // the error code catches values too large for an int. "12" passes and loads index 11.
  if (error != std::errc() || at != end || label->empty())
    throw std::invalid_argument(
        fmt::format("DebugMenu: the level list's option \"{}\" is not a level number", *label));
  LevelServiceLocator::Instance().RequireActiveLoader().LoadLevelWithIndex(level - 1);
}

bool DebugMenu::UiEnabled() {
  // Reading creates no state: a null state means the default, true.
  const RunState* state = engine::RunLocalIfRunning<RunState>();
  return !state || state->uiEnabled;
}

void DebugMenu::ToggleUI() {
  bool& uiEnabled = engine::RunLocal<RunState>().uiEnabled;
  uiEnabled = !uiEnabled;
  // Inactive objects are searched too. Canvases get the shared flag rather than their own state
  // inverted, so a second toggle also enables those that were disabled before the first.
  for (engine::Canvas* other : engine::FindObjectsByType<engine::Canvas>(engine::FindInactive::Include))
    if (other != canvas.Get()) other->SetEnabled(uiEnabled);
}

void DebugMenu::DeleteSaves() {
  engine::KeyValueStore* store = engine::PlayerPrefs::Current();
  if (!store) {
    engine::Log::Error("DebugMenu: there is no persistent store, so no saved data was deleted.");
    return;
  }
  // False leaves the deletion pending; Engine::Step calls CommitDirty at the end of each frame,
  // which tries it again.
  if (!store->DeleteAllForFreshStart())
    engine::Log::Error(
        "DebugMenu: the saved data could not be deleted on disk yet (see the store's error); "
        "the deletion is retried with every commit.");
}

void DebugMenu::CloseDebugMenu() {
  engine::Destroy(gameObject());
}

void DebugMenu::OnDestroy() {
  if (pauseGame) engine::Time::SetTimeScale(oldTimeScale);
  EventBus::EventBus<DebugMenuClosedEvent>::Emit(this, DebugMenuClosedEvent(engine::Ref<DebugMenu>(this)));
}

}  // namespace Vantro::Keldra::Common
