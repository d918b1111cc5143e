#pragma once
// Advertising tests: an engine per test with the advertising classes registered, an event bus
// configuration (emission logging off), a transcript of what requesters hear, and requests built
// to write into it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsTypes.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/random/Random.h"
#include "engine/time/RealClock.h"
#include "engine/time/Time.h"
#include "framework/FrameworkTypes.h"
#include "framework/event_bus/EventBus.h"
#include "framework/event_bus/EventBusConfigModule.h"
#include "framework/events/AdEvents.h"
#include "framework/modules/Bootstrapper.h"
#include "framework/modules/ModuleRegistry.h"
#include "tests/support/EngineFixture.h"

namespace ads_test {

using Vantro::Keldra::Common::AdReadyEvent;
using Vantro::Keldra::Common::InterstitialRequestedEvent;
using Vantro::Keldra::Common::RewardedRequestedEvent;
using Vantro::Keldra::Common::EventBus::EventBus;
using Vantro::Keldra::Common::EventBus::EventBusConfigModule;
using Vantro::Keldra::Common::EventBus::EventListener;

// Every emission of E while alive, with its sender.
template <typename E>
class EventRecorder {
 public:
  EventRecorder() { EventBus<E>::AddListener(EventListener<E>::template Bind<&EventRecorder::On>(this)); }
  ~EventRecorder() { EventBus<E>::RemoveListener(EventListener<E>::template Bind<&EventRecorder::On>(this)); }
  EventRecorder(const EventRecorder&) = delete;
  EventRecorder& operator=(const EventRecorder&) = delete;

  std::vector<engine::Object*> senders;
  std::vector<E> events;
  std::function<void(const E&)> onEvent;  // runs inside the emission

 private:
  void On(engine::Object* sender, E e) {
    senders.push_back(sender);
    events.push_back(e);
    if (onEvent) onEvent(events.back());
  }
};

// What requesters heard, in order: "end", "failed 2", "watched", "canceled". A label in front
// ("A: watched") tells two requesters apart.
struct Transcript {
  std::vector<std::string> heard;

  InterstitialRequestedEvent Interstitial(const std::string& who = "") {
    return InterstitialRequestedEvent(
        [this, who] { heard.push_back(who + "end"); },
        [this, who](int code) { heard.push_back(who + "failed " + std::to_string(code)); });
  }
  RewardedRequestedEvent Rewarded(const std::string& who = "") {
    return RewardedRequestedEvent(
        [this, who] { heard.push_back(who + "watched"); }, [this, who] { heard.push_back(who + "canceled"); },
        [this, who](int code) { heard.push_back(who + "failed " + std::to_string(code)); });
  }
  // Heard since the last call.
  std::vector<std::string> Take() { return std::exchange(heard, {}); }
};

class AdsTest : public testsupport::EngineTest {
 protected:
  void RegisterTypes() override {
    Vantro::Keldra::Common::RegisterFrameworkTypes();
    RegisterAdsTypes();
  }
  void SetUp() override {
    EventBusConfigModule::ResetInstanceForTests();
    EngineTest::SetUp();
    MakeEngine(Options());
    // Real time from 0 in whole frames, so timers on real time land on exact frames.
    engine::Time::SetRealClock(std::make_shared<engine::ManualRealClock>());
    engine::Time::SetFixedRealTimeFromFrames(false);
    engine::Time::SetFixedRealTimeFromFrames(true);
    engine::Resources::SetRoots({});  // only the registry below: the shipped one needs every class
    _busConfig = std::make_unique<EventBusConfigModule>();
    engine::ReadContext ctx("bus config");
    engine::TypeRegistry::ReadFields(*engine::TypeRegistry::Find(typeid(EventBusConfigModule)),
                                     static_cast<engine::Object*>(_busConfig.get()),
                                     engine::Json::parse(R"({"LogEmit": false})"), ctx);
    auto registry = std::make_unique<Vantro::Keldra::Common::ModuleManagement::ModuleRegistry>();
    registry->modules.emplace_back(_busConfig.get());
    engine::Resources::AddInMemory("ModuleRegistry", std::move(registry));
    Vantro::Keldra::Common::ModuleManagement::Bootstrapper::StartupHook();
  }

  void TearDown() override {
    EngineTest::TearDown();
    EventBusConfigModule::ResetInstanceForTests();
  }

  // The engine of the test; a fixture that loads shipped scenes names the assets here.
  // Every test draws the same sequence: the engine is seeded with 0.
  virtual engine::EngineOptions Options() {
    engine::EngineOptions options;
    options.randomSeed = 0;
    return options;
  }

  // Public, so tables of cases can act through the fixture.
 public:
  // Frames of `dt` until `seconds` of game time have passed.
  void Seconds(float seconds, float dt = 0.5f) { Frames(static_cast<int>(seconds / dt + 0.5f), dt); }

  static void Emit(InterstitialRequestedEvent e) {
    EventBus<InterstitialRequestedEvent>::Emit(nullptr, std::move(e));
  }
  static void Emit(RewardedRequestedEvent e) {
    EventBus<RewardedRequestedEvent>::Emit(nullptr, std::move(e));
  }

  Transcript transcript;

 private:
  std::unique_ptr<EventBusConfigModule> _busConfig;
};

}  // namespace ads_test
