// Cost of the digestion core: one track's frame with 1,000 foods between checkpoints (no payouts),
// the whole engine frame against the number of foods, and one payout from a food passing its checkpoint to
// the stored balance (spawner, pop-up, event, score manager, label, store write). A counting operator new
// shows the payout allocates nothing once the pop-up pool is warm. No log sink is attached, as in a release
// build without a console.
#include <benchmark/benchmark.h>

#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/FloatingNumber.h"
#include "engine/render/FloatingNumberLayer.h"
#include "engine/render/FloatingNumbers.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Spline.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "framework/event_bus/EventBusConfigModule.h"
#include "framework/modules/Bootstrapper.h"
#include "framework/modules/ModuleRegistry.h"
#include "game/GameTypes.h"
#include "game/digestion/Bowel.h"
#include "game/payout/SplineNumberSpawner.h"
#include "game/score/ScoreManager.h"
#include "game/screen/UiManager.h"

namespace {

using Vantro::Keldra::Common::EventBus::EventBusConfigModule;

// An engine with the game's classes, an event bus without emission logging, the game screen's
// score label and one track from x = 0 to 10.
class Game {
 public:
  Game() {
    Vantro::Game::RegisterGameTypes();
    // Each benchmark starts as a fresh process would: the last one's engine has quit.
    EventBusConfigModule::ResetInstanceForTests();
    _bus = std::make_unique<EventBusConfigModule>();
    engine::ReadContext ctx("bench");
    engine::TypeRegistry::ReadFields(*engine::TypeRegistry::Find(typeid(EventBusConfigModule)),
                                     static_cast<engine::Object*>(_bus.get()),
                                     engine::Json::parse(R"({"LogEmit": false})"), ctx);
    auto registry = std::make_unique<Vantro::Keldra::Common::ModuleManagement::ModuleRegistry>();
    registry->modules.emplace_back(_bus.get());
    engine::Resources::AddInMemory("ModuleRegistry", std::move(registry));
    Vantro::Keldra::Common::ModuleManagement::Bootstrapper::StartupHook();

    label = engine::GameObject::Create("ScoreCounter")->AddComponent<engine::Text>();
    engine::GameObject::Create("Screen")->AddComponent<Vantro::Game::UiManager>()->scoreCounter = label;
    scores = engine::GameObject::Create("ScorePanel")->AddComponent<Vantro::Game::ScoreManager>();

    auto* popUp = engine::GameObject::Create("PopUp")->AddComponent<engine::FloatingNumber>();
    auto bulb = std::make_unique<engine::Material>();
    auto* bulbTemplate =
        static_cast<engine::Material*>(engine::Resources::AddInMemory("Bulb", std::move(bulb)));

    engine::GameObject* object = engine::GameObject::Create("Track");
    object->SetActive(false);
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->SetMaterials({std::make_shared<engine::Material>()});
    auto* spline = object->AddComponent<engine::Spline>();
    spline->SetPoints({{0, 0, 0}, {5, 2, 0}, {10, 0, 0}});
    spawner = object->AddComponent<SplineNumberSpawner>();
    spawner->spline = spline;
    spawner->popUpGoldText = popUp;
    bowel = object->AddComponent<Bowel>();
    bowel->digestionBulbMaterialToAdd = bulbTemplate;
    bowel->generateFood = false;
    bowel->bowelFoodSpeed = 1e-6f;
    object->SetActive(true);
    _engine.Step(1.0f / 60);  // starts everything
  }

  // Puts `count` foods between the first and second checkpoint, each passed the first.
  void AddFoods(int count) {
    bowel->generateFood = true;
    bowel->foodAddingTimeInterval = -1;  // one food per frame
    for (int i = 0; i < count; ++i) _engine.Step(1.0f / 60);
    bowel->generateFood = false;
    for (size_t i = 0; i < bowel->foods.size(); ++i) {
      bowel->foods[i]->SetPosition(0.45f - 0.0001f * static_cast<float>(i));
      bowel->foods[i]->nextCheckPointIndex = 1;
    }
  }

  engine::Engine& engine() { return _engine; }

  Bowel* bowel = nullptr;
  SplineNumberSpawner* spawner = nullptr;
  Vantro::Game::ScoreManager* scores = nullptr;
  engine::Text* label = nullptr;

 private:
  std::unique_ptr<EventBusConfigModule> _bus;  // outlives the engine, whose components unsubscribe
  engine::Engine _engine;
};

void BM_TrackFrameWith1000Foods(benchmark::State& state) {
  constexpr int kFoods = 1000;
  Game game;
  game.AddFoods(kFoods);
  engine::Time::BeginFrame(1.0f / 60);
  const int before = game.scores->ScoreCount();
  for (auto _ : state) {
    game.bowel->Update();
    benchmark::ClobberMemory();
  }
  if (game.scores->ScoreCount() != before || game.bowel->foods.size() != kFoods)
    state.SkipWithError("a food paid or left");
  state.SetItemsProcessed(state.iterations() * kFoods);
  state.counters["per_food"] =
      benchmark::Counter(kFoods, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TrackFrameWith1000Foods);

// A whole engine frame (every behaviour's Update, routines, tweens, the store) against the number
// of foods on the track, none of them paying: per_food is the frame's time over its foods, and
// Arg(0) is the frame without any.
void BM_EngineStepWithFoods(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Game game;
  game.AddFoods(count);
  // Spread between the first two checkpoints and held there (a frame still moves each by 0).
  game.bowel->bowelFoodSpeed = 0;
  for (size_t i = 0; i < game.bowel->foods.size(); ++i) {
    game.bowel->foods[i]->SetPosition(0.25f + 0.2f * static_cast<float>(i) / static_cast<float>(count));
    game.bowel->foods[i]->nextCheckPointIndex = 1;
  }
  const int before = game.scores->ScoreCount();
  for (auto _ : state) game.engine().Step(1.0f / 60);
  if (game.scores->ScoreCount() != before || game.bowel->foods.size() != static_cast<size_t>(count))
    state.SkipWithError("a food paid or left");
  if (count > 0)
    state.counters["per_food"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineStepWithFoods)->Arg(0)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

void BM_PayoutFromCheckPointToStoredBalance(benchmark::State& state) {
  constexpr size_t kPoolSize = 256;
  Game game;
  game.AddFoods(1);
  Food& food = *game.bowel->foods.at(0);
  const std::vector<float>& checkPoints = game.bowel->checkPointArrays;
  engine::FloatingNumberPool& pool = engine::FloatingNumbers::Layer().pool();
  pool.Reserve(kPoolSize);
  auto payout = [&] {
    food.SetPosition(0.49f);
    food.nextCheckPointIndex = 1;
    food.Slide(checkPoints, 0.02f);  // passes 0.5: one payout
  };
  for (size_t i = 0; i < 2 * kPoolSize; ++i) payout();  // warm every path once
  pool.Clear();
  const int before = game.scores->ScoreCount();
  testsupport::AllocationCounter::Start();
  size_t live = 0;
  for (auto _ : state) {
    payout();
    // Pop-ups end on their own after their lifetime; here the pool is emptied in batches instead.
    if (++live == kPoolSize) {
      pool.Clear();
      live = 0;
    }
  }
  const size_t allocations = testsupport::AllocationCounter::Stop();
  const int64_t paid = game.scores->ScoreCount() - before;
  if (paid != state.iterations()) state.SkipWithError("a payout did not reach the balance");
  if (engine::PlayerPrefs::GetInt("Money") != game.scores->ScoreCount())
    state.SkipWithError("the balance was not stored");
  if (game.label->text() != std::to_string(game.scores->ScoreCount()))
    state.SkipWithError("the label was not written");
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["allocs_per_payout"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PayoutFromCheckPointToStoredBalance);

}  // namespace

BENCHMARK_MAIN();
