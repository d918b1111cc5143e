#pragma once
// Events of the game's flow. Immutable records without members.

namespace Vantro::Game {

struct GameStartedEvent {
  template <class V>
  static void VisitMembers(V&&) {}
};

struct LoseStateEvent {
  template <class V>
  static void VisitMembers(V&&) {}
};

struct WinStateEvent {
  template <class V>
  static void VisitMembers(V&&) {}
};

}  // namespace Vantro::Game
