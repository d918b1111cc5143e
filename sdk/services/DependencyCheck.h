#pragma once
// The app-services platform's check that what it needs on the device is there (and its attempt to
// fix what is not), before any of its services is used. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace sdk {

// Stored as these integers; the names are the platform's own spelling, shown in logs as they are.
enum class DependencyStatus : int32_t {
  Available = 0,
  UnavailableDisabled = 1,
  UnavailableInvalid = 2,
  UnavilableMissing = 3,
  UnavailablePermission = 4,
  UnavailableUpdaterequired = 5,
  UnavailableUpdating = 6,
  UnavailableOther = 7,
};
[[nodiscard]] std::string_view DependencyStatusName(DependencyStatus status);
// The status of that name (exactly as DependencyStatusName spells it), or none.
[[nodiscard]] std::optional<DependencyStatus> DependencyStatusFromName(std::string_view name);

class IDependencyCheck {
 public:
  virtual ~IDependencyCheck() = default;
  // Checks, fixes what it can, and calls `continuation` with the outcome on the main thread, in a
  // later frame. Each call is answered once.
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) = 0;
};

}  // namespace sdk
