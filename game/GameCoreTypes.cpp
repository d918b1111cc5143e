/*
 * Registers the core components of the game with the type registry, on top of the engine, render,
 * UI, audio and framework types. Each component goes through RegisterOnce(), so a repeated call,
 * or one made after RegisterGameTypes(), leaves the entries already there alone.
 */
#include "game/GameCoreTypes.h"

#include <string>

#include "engine/audio/AudioTypes.h"
#include "engine/data/EngineTypes.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "framework/FrameworkTypes.h"
#include "game/digestion/BoostIndicator.h"
#include "game/digestion/Bowel.h"
#include "game/payout/SplineNumberSpawner.h"
#include "game/score/MoneyView.h"
#include "game/score/OfflineEarnings.h"
#include "game/score/ScoreManager.h"
#include "game/screen/GameSounds.h"
#include "game/screen/UiManager.h"
#include "game/upgrades/UpgradeButton.h"
#include "game/upgrades/UpgradeButtonView.h"
#include "game/upgrades/UpgradeManager.h"

namespace {
// Looks for the C++ type, not the name, so a class already registered under another name is
// skipped too. The base is fixed to MonoBehaviour; a class stored over another base, such as
// GameplayState over State, can't go through here.
template <typename T>
void RegisterOnce(const char* name) {
  if (!engine::TypeRegistry::Find(typeid(T))) engine::TypeRegistry::Register<T, engine::MonoBehaviour>(name);
}
}  // namespace

void RegisterGameCoreTypes() {
  engine::RegisterEngineTypes();
  engine::RegisterRenderTypes();
  engine::RegisterUiTypes();
  engine::RegisterAudioTypes();
  Vantro::Keldra::Common::RegisterFrameworkTypes();
  RegisterOnce<Bowel>("Bowel");
  RegisterOnce<SplineNumberSpawner>("SplineNumberSpawner");
  RegisterOnce<Vantro::Game::ScoreManager>("ScoreManager");
  RegisterOnce<Vantro::Game::MoneyView>("MoneyView");
  RegisterOnce<Vantro::Game::UiManager>("UiManager");
  RegisterOnce<UpgradeButton>("UpgradeButton");
  RegisterOnce<UpgradeManager>("UpgradeManager");
  RegisterOnce<UpgradeButtonView>("UpgradeButtonView");
  RegisterOnce<BoostIndicator>("BoostIndicator");
  RegisterOnce<Vantro::Game::GameSounds>("GameSounds");
  RegisterOnce<Vantro::Game::OfflineEarnings>("OfflineEarnings");
}
