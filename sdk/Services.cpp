/*
 * Keeps one slot per SDK kind in a process-wide registry under a single mutex. The public
 * accessors and setters just pick a slot, and Get, GetShared and Set do the work. An installed SDK
 * wins over the inert double, which is built on the first request that finds nothing installed and
 * then kept until Reset.
 */
#include "sdk/Services.h"

#include <mutex>

#include "engine/log/Log.h"
#include "sdk/ads/ScriptedAdMediation.h"
#include "sdk/attribution/AttributionSimulation.h"
#include "sdk/services/DependencyCheckSimulation.h"
#include "sdk/services/ScriptedAnalytics.h"
#include "sdk/services/ScriptedRemoteConfig.h"
#include "sdk/social/SocialSimulation.h"

namespace sdk {
namespace {

template <typename Interface>
struct Slot {
  std::shared_ptr<Interface> installed;
  // Installing an SDK later leaves the double in place, so references to it handed out earlier
  // stay valid.
  std::shared_ptr<Interface> inert;
};

struct Registry {
  std::mutex mutex;
  Slot<IAdMediation> ads;
  Slot<IDependencyCheck> dependencies;
  Slot<IAnalytics> analytics;
  Slot<IRemoteConfig> remoteConfig;
  Slot<ISocial> social;
  Slot<IAttribution> attribution;
};

// The static is built on first use, which C++ makes thread-safe, so a worker thread may be the
// first caller.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Double comes first so that callers name it alone and Interface is deduced from the slot. The
// returned reference does not keep the SDK alive: it holds only as long as the slot, or another
// owner, does.
template <typename Double, typename Interface>
Interface& Get(Slot<Interface>& slot, const char* kind) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  if (slot.installed) return *slot.installed;
  // The double is made and the error logged under the lock, and std::mutex is not recursive, so
  // neither step may call back into these accessors.
  if (!slot.inert) {
    slot.inert = std::make_shared<Double>();
    engine::Log::ErrorF("Services: no {} is installed; its calls go to an inert stand-in that never answers",
                        kind);
  }
  return *slot.inert;
}

template <typename Double, typename Interface>
std::shared_ptr<Interface> GetShared(Slot<Interface>& slot, const char* kind) {
  // Get has released the mutex by the time it returns, so it can be locked again below; the call
  // ensures that the slot holds something to share.
  Get<Double>(slot, kind);
  std::lock_guard lock(TheRegistry().mutex);
  return slot.installed ? slot.installed : slot.inert;
}

template <typename Interface>
void Set(Slot<Interface>& slot, std::shared_ptr<Interface> sdk) {
  std::shared_ptr<Interface> old;
  {
    std::lock_guard lock(TheRegistry().mutex);
    // A null sdk uninstalls: the next Get falls back to the inert double, with no new error if one
    // already exists.
    old = std::move(slot.installed);
    slot.installed = std::move(sdk);
  }
  // `old` goes here, outside the lock: its destructor may wait for a thread that reads the registry.
}

}  // namespace

std::shared_ptr<IRemoteConfig> Services::SharedRemoteConfig() {
  return GetShared<ScriptedRemoteConfig>(TheRegistry().remoteConfig, "remote-configuration service");
}
IAdMediation& Services::AdMediation() {
  return Get<ScriptedAdMediation>(TheRegistry().ads, "ad-mediation SDK");
}
std::shared_ptr<IAdMediation> Services::SharedAdMediation() {
  return GetShared<ScriptedAdMediation>(TheRegistry().ads, "ad-mediation SDK");
}
IDependencyCheck& Services::Dependencies() {
  return Get<ScriptedDependencyCheck>(TheRegistry().dependencies, "app-services dependency check");
}
IAnalytics& Services::Analytics() {
  return Get<ScriptedAnalytics>(TheRegistry().analytics, "analytics service");
}
IRemoteConfig& Services::RemoteConfig() {
  return Get<ScriptedRemoteConfig>(TheRegistry().remoteConfig, "remote-configuration service");
}
ISocial& Services::Social() {
  return Get<ScriptedSocial>(TheRegistry().social, "social SDK");
}
IAttribution& Services::Attribution() {
  return Get<ScriptedAttribution>(TheRegistry().attribution, "install-attribution SDK");
}

void Services::SetAdMediation(std::shared_ptr<IAdMediation> sdk) {
  Set(TheRegistry().ads, std::move(sdk));
}
void Services::SetDependencies(std::shared_ptr<IDependencyCheck> sdk) {
  Set(TheRegistry().dependencies, std::move(sdk));
}
void Services::SetAnalytics(std::shared_ptr<IAnalytics> sdk) {
  Set(TheRegistry().analytics, std::move(sdk));
}
void Services::SetRemoteConfig(std::shared_ptr<IRemoteConfig> sdk) {
  Set(TheRegistry().remoteConfig, std::move(sdk));
}
void Services::SetSocial(std::shared_ptr<ISocial> sdk) {
  Set(TheRegistry().social, std::move(sdk));
}
void Services::SetAttribution(std::shared_ptr<IAttribution> sdk) {
  Set(TheRegistry().attribution, std::move(sdk));
}

void Services::Reset() {
  Registry& registry = TheRegistry();
  Registry old;
  {
    std::lock_guard lock(registry.mutex);
    // Swapping with empty slots also drops the doubles, so a request after Reset logs its error
    // again.
    std::swap(old.ads, registry.ads);
    std::swap(old.dependencies, registry.dependencies);
    std::swap(old.analytics, registry.analytics);
    std::swap(old.remoteConfig, registry.remoteConfig);
    std::swap(old.social, registry.social);
    std::swap(old.attribution, registry.attribution);
  }
  // The old ones are destroyed here, outside the lock, in reverse order of declaration.
}

}  // namespace sdk
