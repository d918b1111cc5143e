#pragma once
// The dependency check of the game: answers the status of its settings after their latency, through
// the main-thread queue. Main thread only.
#include <memory>

#include "sdk/SimulationSettings.h"
#include "sdk/services/DependencyCheck.h"

namespace engine {
class MainThreadQueue;
}

namespace sdk {

class DependencyCheckSimulation final : public IDependencyCheck {
 public:
  DependencyCheckSimulation(DependencyCheckSettings settings, std::shared_ptr<engine::MainThreadQueue> queue);
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) override;

 private:
  DependencyCheckSettings _settings;
  std::shared_ptr<engine::MainThreadQueue> _queue;
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

// The double for tests: records each check and answers only when told.
class ScriptedDependencyCheck final : public IDependencyCheck {
 public:
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) override;
  [[nodiscard]] size_t PendingChecks() const { return _pending.size(); }
  [[nodiscard]] size_t CheckCount() const { return _checks; }
  // Answers every pending check with `status`; false when there was none.
  bool Complete(DependencyStatus status);

 private:
  std::vector<std::function<void(DependencyStatus)>> _pending;
  size_t _checks = 0;
};

}  // namespace sdk
