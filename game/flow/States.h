#pragma once
// Hands out the game screen's three state components, as configured with the scene.
#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"
#include "framework/singletons/SceneSingleton.h"
#include "game/flow/GameplayState.h"
#include "game/flow/TapToPlayState.h"
#include "game/flow/WinState.h"

namespace Vantro::Game {

// The accessors share their names with the state classes, so the classes are named in full here.
class States final : public Keldra::Common::SceneSingleton<States> {
 public:
  // Null when not configured or destroyed.
  [[nodiscard]] ::Vantro::Game::TapToPlayState* TapToPlayState() const { return _tapToPlayState.Get(); }
  void SetTapToPlayState(::Vantro::Game::TapToPlayState* state) { _tapToPlayState = state; }
  [[nodiscard]] ::Vantro::Game::GameplayState* GameplayState() const { return _gameplayState.Get(); }
  void SetGameplayState(::Vantro::Game::GameplayState* state) { _gameplayState = state; }
  [[nodiscard]] ::Vantro::Game::WinState* WinState() const { return _winState.Get(); }
  void SetWinState(::Vantro::Game::WinState* state) { _winState = state; }

  static void DescribeFields(engine::Fields<States>& f);

 private:
  engine::Ref<::Vantro::Game::TapToPlayState> _tapToPlayState;
  engine::Ref<::Vantro::Game::GameplayState> _gameplayState;
  engine::Ref<::Vantro::Game::WinState> _winState;
};

}  // namespace Vantro::Game
