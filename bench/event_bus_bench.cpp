// Emission cost of the typed event bus with logging off, against a plain loop over the same
// listeners in a vector.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "framework/FrameworkTypes.h"
#include "framework/event_bus/EventBus.h"
#include "framework/event_bus/EventBusConfigModule.h"
#include "framework/modules/Bootstrapper.h"
#include "framework/modules/ModuleRegistry.h"
#include "game/events/GameEvents.h"

namespace {

using Vantro::Keldra::Common::EventBus::EventBus;
using Vantro::Keldra::Common::EventBus::EventBusConfigModule;
using Vantro::Keldra::Common::EventBus::EventListener;

struct Counter {
  long total = 0;
  void On(engine::Object*, ScoreIncreasedEvent e) { total += e.scoreIncrease; }
};

// The bus needs its configuration module registered (in a running engine); its stored data
// switches LogEmit off.
struct BusSetup {
  BusSetup() {
    Vantro::Keldra::Common::RegisterFrameworkTypes();
    config = std::make_unique<EventBusConfigModule>();
    engine::ReadContext ctx("benchmark configuration");
    engine::TypeRegistry::ReadFields(*engine::TypeRegistry::Find(typeid(EventBusConfigModule)),
                                     static_cast<engine::Object*>(config.get()),
                                     engine::Json::parse(R"({"LogEmit": false})"), ctx);
    EventBusConfigModule::ResetInstanceForTests();
    auto registry = std::make_unique<Vantro::Keldra::Common::ModuleManagement::ModuleRegistry>();
    registry->modules.emplace_back(config.get());
    engine::Resources::AddInMemory("ModuleRegistry", std::move(registry));
    Vantro::Keldra::Common::ModuleManagement::Bootstrapper::StartupHook();
  }
  engine::Engine engine;
  std::unique_ptr<EventBusConfigModule> config;
};

// One engine for the whole program: a second would be refused.
BusSetup& Setup() {
  static BusSetup setup;
  return setup;
}

void BM_BusEmit(benchmark::State& state) {
  Setup();
  std::vector<Counter> counters(static_cast<size_t>(state.range(0)));
  EventBus<ScoreIncreasedEvent>::Listeners.clear();
  for (auto& c : counters)
    EventBus<ScoreIncreasedEvent>::AddListener(EventListener<ScoreIncreasedEvent>::Bind<&Counter::On>(&c));
  for (auto _ : state) EventBus<ScoreIncreasedEvent>::Emit(nullptr, ScoreIncreasedEvent(1));
  benchmark::DoNotOptimize(counters.front().total);
  EventBus<ScoreIncreasedEvent>::Listeners.clear();
}

// The same with components as receivers, as the game's listeners are: a destroyed one would be
// dropped as it goes, so emitting to live ones costs what it costs for any receiver.
struct CountingComponent : engine::MonoBehaviour {
  long total = 0;
  void On(engine::Object*, ScoreIncreasedEvent e) { total += e.scoreIncrease; }
};

void BM_BusEmitToComponents(benchmark::State& state) {
  Setup();
  std::vector<CountingComponent*> counters;
  EventBus<ScoreIncreasedEvent>::Listeners.clear();
  for (int64_t i = 0; i < state.range(0); ++i) {
    counters.push_back(engine::GameObject::Create("Counter")->AddComponent<CountingComponent>());
    EventBus<ScoreIncreasedEvent>::AddListener(
        EventListener<ScoreIncreasedEvent>::Bind<&CountingComponent::On>(counters.back()));
  }
  for (auto _ : state) EventBus<ScoreIncreasedEvent>::Emit(nullptr, ScoreIncreasedEvent(1));
  benchmark::DoNotOptimize(counters.front()->total);
  EventBus<ScoreIncreasedEvent>::Listeners.clear();
  for (CountingComponent* c : counters) engine::DestroyImmediate(c->gameObject());
}

void BM_PlainLoop(benchmark::State& state) {
  std::vector<Counter> counters(static_cast<size_t>(state.range(0)));
  std::vector<EventListener<ScoreIncreasedEvent>> listeners;
  for (auto& c : counters) listeners.push_back(EventListener<ScoreIncreasedEvent>::Bind<&Counter::On>(&c));
  for (auto _ : state) {
    for (size_t i = listeners.size(); i-- > 0;) listeners[i](nullptr, ScoreIncreasedEvent(1));
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(counters.front().total);
}

BENCHMARK(BM_BusEmit)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_BusEmitToComponents)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_PlainLoop)->Arg(1)->Arg(8)->Arg(64);

}  // namespace

BENCHMARK_MAIN();
