#pragma once
// The install-attribution SDK of the game: once initialised and started, it tells the receiver (if
// one was given and still lives) how the install came about, after its latency, through the
// main-thread queue; or that this failed, as its settings ask. The developer key is kept, never
// logged. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "sdk/SimulationSettings.h"
#include "sdk/attribution/Attribution.h"

namespace engine {
class MainThreadQueue;
}

namespace sdk {

class AttributionSimulation final : public IAttribution {
 public:
  AttributionSimulation(AttributionSettings settings, std::shared_ptr<engine::MainThreadQueue> queue);
  void InitSdk(const std::string& devKey, const std::string& appId,
               ConversionReceiver receiver = {}) override;
  void StartSdk() override;
  void SetIsDebug(bool isDebug) override;
  [[nodiscard]] bool IsStarted() const { return _started; }
  [[nodiscard]] bool IsDebug() const { return _debug; }

 private:
  AttributionSettings _settings;
  std::shared_ptr<engine::MainThreadQueue> _queue;
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
  bool _initialised = false;
  bool _started = false;
  bool _debug = false;
  std::string _devKey;
  std::string _appId;
  ConversionReceiver _receiver;
};

// The double for tests: records calls ("InitSdk(appId, receiver|no receiver)", "StartSdk",
// "SetIsDebug(true)"); the key is kept for checks, not written into the calls.
class ScriptedAttribution final : public IAttribution {
 public:
  std::vector<std::string> calls;
  void InitSdk(const std::string& devKey, const std::string& appId,
               ConversionReceiver receiver = {}) override;
  void StartSdk() override { calls.emplace_back("StartSdk"); }
  void SetIsDebug(bool isDebug) override {
    calls.emplace_back(isDebug ? "SetIsDebug(true)" : "SetIsDebug(false)");
  }
  [[nodiscard]] const std::string& DevKey() const { return _devKey; }
  [[nodiscard]] const ConversionReceiver& Receiver() const { return _receiver; }

 private:
  std::string _devKey;
  ConversionReceiver _receiver;
};

}  // namespace sdk
