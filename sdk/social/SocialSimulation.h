#pragma once
// The social SDK of the game: initialisation succeeds (or fails, as set) after its latency, answered
// through the main-thread queue; activations before a successful initialisation are refused with a
// warning. Its own screens never show, so the hide callback is never called. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/SimulationSettings.h"
#include "sdk/social/Social.h"

namespace engine {
class MainThreadQueue;
}

namespace sdk {

class SocialSimulation final : public ISocial {
 public:
  SocialSimulation(SocialSettings settings, std::shared_ptr<engine::MainThreadQueue> queue);
  [[nodiscard]] bool IsInitialized() const override { return _initialized; }
  void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) override;
  void ActivateApp() override;
  [[nodiscard]] int Activations() const { return _activations; }

 private:
  SocialSettings _settings;
  std::shared_ptr<engine::MainThreadQueue> _queue;
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
  bool _initialized = false;
  int _activations = 0;
};

// The double for tests: records calls ("IsInitialized", "Init", "ActivateApp"), keeps the callbacks
// of each Init until told to complete.
class ScriptedSocial final : public ISocial {
 public:
  mutable std::vector<std::string> calls;
  void SetInitialized(bool initialized) { _initialized = initialized; }
  // Sets IsInitialized to `initialized`, then calls every held completion; false when none was held.
  bool CompleteInit(bool initialized);
  // Calls every held hide callback with `isGameShown`.
  void HideGame(bool isGameShown);

  [[nodiscard]] bool IsInitialized() const override;
  void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) override;
  void ActivateApp() override { calls.emplace_back("ActivateApp"); }

 private:
  bool _initialized = false;
  std::vector<std::function<void()>> _completions;
  std::vector<std::function<void(bool)>> _hides;
};

}  // namespace sdk
