/*
 * Simulates install attribution, with a recording double beside it. InitSdk stores the key, app id
 * and receiver, and StartSdk, which must follow it, posts one delayed answer to the main-thread
 * queue. That answer reads the stored fields when it runs, so a later InitSdk changes who is told
 * and what.
 */
#include "sdk/attribution/AttributionSimulation.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/thread/MainThreadQueue.h"
#include "engine/time/Time.h"

namespace sdk {

AttributionSimulation::AttributionSimulation(AttributionSettings settings,
                                             std::shared_ptr<engine::MainThreadQueue> queue)
    : _settings(settings), _queue(std::move(queue)) {}

void AttributionSimulation::InitSdk(const std::string& devKey, const std::string& appId,
                                    ConversionReceiver receiver) {
  _devKey = devKey;
  _appId = appId;
  _receiver = std::move(receiver);
  _initialised = true;
  engine::Log::InfoF("AttributionSimulation: initialised for app \"{}\" ({}, {})", appId,
                     devKey.empty() ? "no developer key" : "developer key set",
                     _receiver.IsSet() ? "with a conversion-data receiver" : "no conversion-data receiver");
}

void AttributionSimulation::StartSdk() {
  if (!_initialised) {
    engine::Log::Error("AttributionSimulation: StartSdk before InitSdk; nothing is attributed");
    return;
  }
  // Further starts are ignored, so at most one answer is ever posted.
  if (_started) return;
  _started = true;
  // A missing key is logged but does not stop the start: a living receiver still hears of it, as a
  // failure.
  if (_devKey.empty())
    engine::Log::Error("AttributionSimulation: started without a developer key; nothing is attributed");
  if (!_queue || !_receiver.IsSet()) return;
  // The queue is shared and may outlive this object; the token expires with it, and the posted
  // task then returns before touching `this`.
  std::weak_ptr<int> alive = _alive;
  _queue->PostAt(engine::Time::RealtimeSinceStartup() + _settings.conversionLatency, [this, alive] {
    if (!alive.lock()) return;
    IConversionDataReceiver* receiver = _receiver.Get();
    if (!receiver) return;  // the component that asked is gone
    if (_settings.conversionFails || _devKey.empty()) {
      receiver->OnConversionDataFail(_devKey.empty() ? "no developer key"
                                                     : "the attribution service did not answer");
      return;
    }
    nlohmann::json data = {{"status", "organic"}, {"app_id", _appId}, {"is_first_launch", true}};
    receiver->OnConversionDataSuccess(data.dump());
  });
}

void AttributionSimulation::SetIsDebug(bool isDebug) {
  _debug = isDebug;
}

void ScriptedAttribution::InitSdk(const std::string& devKey, const std::string& appId,
                                  ConversionReceiver receiver) {
  _devKey = devKey;
  _receiver = std::move(receiver);
  // Records the app id and whether a receiver was given; the key stays readable through DevKey().
  calls.push_back(fmt::format("InitSdk({}, {})", appId, _receiver.IsSet() ? "receiver" : "no receiver"));
}

}  // namespace sdk
