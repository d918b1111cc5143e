#pragma once
// Level start and level milestones of the framework. Immutable records; VisitMembers describes the
// public members in declaration order.
#include <optional>

#include "engine/RunLocal.h"

namespace Vantro::Keldra::Common {

struct LevelStartEvent {
  // Builds the current level record from the active level loader's current and virtual level
  // index. The level code sets it on the running engine when a loader registers (null: none); a new
  // engine starts without one. std::logic_error with no engine running.
  using CurrentLevelHook = LevelStartEvent (*)();
  static void SetCurrentLevelSource(CurrentLevelHook hook);

  // The current level as a record, or nullopt while no level code has set the hook in this run.
  [[nodiscard]] static std::optional<LevelStartEvent> CurrentLevel();

  const int LevelIndex;
  const int VirtualIndex;

  LevelStartEvent(int levelIndex, int virtualIndex) : LevelIndex(levelIndex), VirtualIndex(virtualIndex) {}

  template <class V>
  static void VisitMembers(V&& v) {
    v.StaticProperty("CurrentLevel", &LevelStartEvent::CurrentLevel);
    v.Field("LevelIndex", &LevelStartEvent::LevelIndex);
    v.Field("VirtualIndex", &LevelStartEvent::VirtualIndex);
  }

 private:
  struct RunState {
    CurrentLevelHook currentLevelSource = nullptr;
  };
};

inline void LevelStartEvent::SetCurrentLevelSource(CurrentLevelHook hook) {
  engine::RunLocal<RunState>().currentLevelSource = hook;
}

inline std::optional<LevelStartEvent> LevelStartEvent::CurrentLevel() {
  const RunState* state = engine::RunLocalIfRunning<RunState>();
  if (!state || !state->currentLevelSource) return std::nullopt;
  return state->currentLevelSource();
}

struct BonusClaimedEvent {
  const int LevelIndex;

  explicit BonusClaimedEvent(int levelIndex) : LevelIndex(levelIndex) {}

  template <class V>
  static void VisitMembers(V&& v) {
    v.Field("LevelIndex", &BonusClaimedEvent::LevelIndex);
  }
};

struct TutorialCompletedEvent {
  const int LevelIndex;

  explicit TutorialCompletedEvent(int levelIndex) : LevelIndex(levelIndex) {}

  template <class V>
  static void VisitMembers(V&& v) {
    v.Field("LevelIndex", &TutorialCompletedEvent::LevelIndex);
  }
};

}  // namespace Vantro::Keldra::Common
