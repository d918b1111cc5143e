/*
 * Carries the outcome of a level and the start and end of a level load as plain values. Each
 * record copies its constructor arguments into const members and hands them out through getters,
 * so it keeps no link to a level or loader. The two load records take the same five arguments in
 * the same order, and the completed one derives a level name from them. VisitMembers passes a
 * visitor the property names and getter pointers, not values, so it needs no instance.
 */
#pragma once
// Level completion and level loads. Immutable records whose members are all read-only properties;
// VisitMembers describes them in declaration order.
#include <string>

namespace Vantro::Keldra::Common::LevelManagement::Events {

// A completion can carry IsSuccess false, so a receiver must test it rather than take the event
// itself as a win.
class LevelCompletedEvent {
 public:
  // The level index comes before the virtual one; both are ints, so swapped arguments still
  // compile. Without a score, as in (4, 12, true), Score() returns 0, the same as a score of 0
  // passed in.
  LevelCompletedEvent(int levelIndex, int virtualLevelIndex, bool isSuccess, int score = 0)
      : _levelIndex(levelIndex),
        _virtualLevelIndex(virtualLevelIndex),
        _isSuccess(isSuccess),
        _score(score) {}

  [[nodiscard]] int LevelIndex() const { return _levelIndex; }  // database index
  [[nodiscard]] int VirtualLevelIndex() const { return _virtualLevelIndex; }
  [[nodiscard]] bool IsSuccess() const { return _isSuccess; }
  [[nodiscard]] int Score() const { return _score; }

  // V can be any type with a Property(name, getter) member. The names are hand-written strings, so
  // renaming a getter leaves its string unchanged.
  template <class V>
  static void VisitMembers(V&& v) {
    v.Property("LevelIndex", &LevelCompletedEvent::LevelIndex);
    v.Property("VirtualLevelIndex", &LevelCompletedEvent::VirtualLevelIndex);
    v.Property("IsSuccess", &LevelCompletedEvent::IsSuccess);
    v.Property("Score", &LevelCompletedEvent::Score);
  }

 private:
  // The const members allow copy construction but rule out assignment, so a variable holding one
  // record cannot be overwritten with another.
  const int _levelIndex;
  const int _virtualLevelIndex;
  const bool _isSuccess;
  const int _score;
};

class LevelLoadStartedEvent {
 public:
  // The flag sits between the two index pairs: a move from level 4 to 5 with virtual 14 to 15 is
  // (4, 5, false, 14, 15). An int put in the flag's place converts silently to bool.
  LevelLoadStartedEvent(int currentLevelIndexBeforeLoad, int currentLevelIndexAfterLoad, bool isReload,
                        int virtualLevelIndexBeforeLoad, int virtualLevelIndexAfterLoad)
      : _currentLevelIndexBeforeLoad(currentLevelIndexBeforeLoad),
        _currentLevelIndexAfterLoad(currentLevelIndexAfterLoad),
        _isReload(isReload),
        _virtualLevelIndexBeforeLoad(virtualLevelIndexBeforeLoad),
        _virtualLevelIndexAfterLoad(virtualLevelIndexAfterLoad) {}

  [[nodiscard]] int CurrentLevelIndexBeforeLoad() const { return _currentLevelIndexBeforeLoad; }
  [[nodiscard]] int CurrentLevelIndexAfterLoad() const { return _currentLevelIndexAfterLoad; }
  // Taken from the caller as given: equal indices before and after do not make it true by
  // themselves.
  [[nodiscard]] bool IsReload() const { return _isReload; }
  [[nodiscard]] int VirtualLevelIndexBeforeLoad() const { return _virtualLevelIndexBeforeLoad; }
  [[nodiscard]] int VirtualLevelIndexAfterLoad() const { return _virtualLevelIndexAfterLoad; }

  template <class V>
  static void VisitMembers(V&& v) {
    v.Property("CurrentLevelIndexBeforeLoad", &LevelLoadStartedEvent::CurrentLevelIndexBeforeLoad);
    v.Property("CurrentLevelIndexAfterLoad", &LevelLoadStartedEvent::CurrentLevelIndexAfterLoad);
    v.Property("IsReload", &LevelLoadStartedEvent::IsReload);
    v.Property("VirtualLevelIndexBeforeLoad", &LevelLoadStartedEvent::VirtualLevelIndexBeforeLoad);
    v.Property("VirtualLevelIndexAfterLoad", &LevelLoadStartedEvent::VirtualLevelIndexAfterLoad);
  }

 private:
  const int _currentLevelIndexBeforeLoad;
  const int _currentLevelIndexAfterLoad;
  const bool _isReload;
  const int _virtualLevelIndexBeforeLoad;
  const int _virtualLevelIndexAfterLoad;
};

// The members of LevelLoadStartedEvent, then the loaded level's name, "Level_{index after load}".
class LevelLoadCompletedEvent {
 public:
  LevelLoadCompletedEvent(int currentLevelIndexBeforeLoad, int currentLevelIndexAfterLoad, bool isReload,
                          int virtualLevelIndexBeforeLoad, int virtualLevelIndexAfterLoad);

  [[nodiscard]] int CurrentLevelIndexBeforeLoad() const { return _currentLevelIndexBeforeLoad; }
  [[nodiscard]] int CurrentLevelIndexAfterLoad() const { return _currentLevelIndexAfterLoad; }
  [[nodiscard]] bool IsReload() const { return _isReload; }
  [[nodiscard]] int VirtualLevelIndexBeforeLoad() const { return _virtualLevelIndexBeforeLoad; }
  [[nodiscard]] int VirtualLevelIndexAfterLoad() const { return _virtualLevelIndexAfterLoad; }
  // Refers to the string inside this record, so copy it if it must outlive the record.
  [[nodiscard]] const std::string& CurrentLevelNameAfterLoad() const { return _currentLevelNameAfterLoad; }

  // The two load records share no base class, so a property added to one must be added to the
  // other by hand.
  template <class V>
  static void VisitMembers(V&& v) {
    v.Property("CurrentLevelIndexBeforeLoad", &LevelLoadCompletedEvent::CurrentLevelIndexBeforeLoad);
    v.Property("CurrentLevelIndexAfterLoad", &LevelLoadCompletedEvent::CurrentLevelIndexAfterLoad);
    v.Property("IsReload", &LevelLoadCompletedEvent::IsReload);
    v.Property("VirtualLevelIndexBeforeLoad", &LevelLoadCompletedEvent::VirtualLevelIndexBeforeLoad);
    v.Property("VirtualLevelIndexAfterLoad", &LevelLoadCompletedEvent::VirtualLevelIndexAfterLoad);
    v.Property("CurrentLevelNameAfterLoad", &LevelLoadCompletedEvent::CurrentLevelNameAfterLoad);
  }

 private:
  const int _currentLevelIndexBeforeLoad;
  const int _currentLevelIndexAfterLoad;
  const bool _isReload;
  const int _virtualLevelIndexBeforeLoad;
  const int _virtualLevelIndexAfterLoad;
  // Being const, it is copied even when the record is moved.
  const std::string _currentLevelNameAfterLoad;
};

}  // namespace Vantro::Keldra::Common::LevelManagement::Events
