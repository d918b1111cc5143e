// What the game's ad components cost a frame while nothing happens: the periodic interstitial
// requester counting towards its next request and the scenario handler listening for requests.
// BM_Frame runs whole engine frames over a small scene, without and with the two components
// (their difference is the cost per frame); BM_PeriodicUpdate is the requester's update alone.
#include <benchmark/benchmark.h>

#include <memory>

#include "ads/AdsTypes.h"
#include "ads/facade/AdScenarioHandler.h"
#include "ads/periodic/PeriodicInterstitalAdManager.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "framework/event_bus/EventBusConfigModule.h"
#include "framework/modules/Bootstrapper.h"
#include "framework/modules/ModuleRegistry.h"

namespace {

using Vantro::Keldra::Common::EventBus::EventBusConfigModule;

// An engine with the event bus configured (emission logging off) and a few idle objects, as a
// frame of the game has objects that do nothing.
struct World {
  explicit World(bool withAds) {
    engine = std::make_unique<engine::Engine>();
    RegisterAdsTypes();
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
    for (int i = 0; i < 8; ++i) engine::GameObject::Create("Idle");
    if (withAds) {
      engine::GameObject* ads = engine::GameObject::Create("Ads");
      periodic = ads->AddComponent<PeriodicInterstitalAdManager>();
      periodic->interstitialAdPeriod = 1e30f;  // never due: the idle path
      ads->AddComponent<WaveloSDK::AdScenarioHandler>();
    }
    engine->Step(1.0f / 60.0f);  // started
  }
  ~World() {
    engine.reset();
    EventBusConfigModule::ResetInstanceForTests();
  }
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<EventBusConfigModule> config;
  PeriodicInterstitalAdManager* periodic = nullptr;
};

void BM_Frame(benchmark::State& state) {
  World world(state.range(0) != 0);
  for (auto _ : state) world.engine->Step(1.0f / 60.0f);
  state.SetLabel(state.range(0) ? "with the periodic requester and the scenario handler" : "without");
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(1)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PeriodicUpdate(benchmark::State& state) {
  World world(true);
  for (auto _ : state) {
    world.periodic->Update();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PeriodicUpdate);

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetMinimumSeverity(engine::LogSeverity::Warning);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
