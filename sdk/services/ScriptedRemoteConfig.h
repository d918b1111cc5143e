#pragma once
// The remote-configuration double for tests: records each operation ("SetDefaults(3)", "Fetch(300)",
// "Activate"), holds its continuation until told to complete it, answers reads from values set by
// hand over the registered defaults. Completions run on the caller's thread, inside Complete.
// Safe on any thread, like the service it stands for.
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/services/RemoteConfig.h"

namespace sdk {

class ScriptedRemoteConfig final : public IRemoteConfig {
 public:
  void SetDefaultsAsync(std::vector<std::pair<std::string, RemoteDefault>> defaults,
                        Continuation continuation) override;
  void FetchAsync(uint32_t cacheSeconds, Continuation continuation) override;
  void ActivateAsync(Continuation continuation) override;
  [[nodiscard]] FetchStatus LastFetchStatus() const override;
  [[nodiscard]] ConfigValue GetValue(std::string_view key) const override;
  [[nodiscard]] ConfigValue GetDefaultValue(std::string_view key) const override;

  // An active remote value, as if fetched and activated.
  void SetValue(const std::string& key, std::string text);
  void SetLastFetchStatus(FetchStatus status);
  // Completes the oldest waiting operation with `status`; false when none waits. The registered
  // defaults take effect when SetDefaults completes.
  bool CompleteNext(TaskStatus status = TaskStatus::Completed);
  [[nodiscard]] std::vector<std::string> Calls() const;
  [[nodiscard]] size_t Waiting() const;
  [[nodiscard]] std::vector<std::pair<std::string, RemoteDefault>> LastDefaults() const;

 private:
  struct Operation {
    std::function<void()> effect;  // applied on completion
    Continuation continuation;
  };
  mutable std::mutex _mutex;
  std::vector<std::string> _calls;
  std::deque<Operation> _waiting;
  std::map<std::string, std::string, std::less<>> _defaults;
  std::map<std::string, std::string, std::less<>> _values;
  std::vector<std::pair<std::string, RemoteDefault>> _lastDefaults;
  FetchStatus _status = FetchStatus::Pending;
};

}  // namespace sdk
