#pragma once
// Level start and level milestones of the framework. Immutable records; VisitMembers describes the
// public members in declaration order.
#include <optional>

namespace Vantro::Keldra::Common {

struct LevelStartEvent {
  // Builds the current level record from the active level loader's current and virtual level
  // index. The level code sets it at run time (not from a static initialiser); null until then.
  using CurrentLevelHook = LevelStartEvent (*)();
  inline static CurrentLevelHook CurrentLevelSource = nullptr;

  // The current level as a record, or nullopt while no level code has set CurrentLevelSource.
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
};

inline std::optional<LevelStartEvent> LevelStartEvent::CurrentLevel() {
  if (!CurrentLevelSource) return std::nullopt;
  return CurrentLevelSource();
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
