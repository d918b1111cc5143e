#pragma once
// Starts the remote values on creation (made by FirebaseIntegration after a successful dependency
// check): the defaults from the RemoteConfigParamaters asset, strings first, then integers, booleans
// and floats, each table in its file's order, are set on the service, then the values are fetched
// with the settings' CacheDuration and activated (RemoteConfigStartup.h for the chain and its log).
//
// A key in more than one table is an error naming it, and nothing is sent to the service. A missing
// or unreadable parameter asset is an error too, and the start-up goes on without defaults, so the
// fetched values still arrive.
//
// The creation work, and every read of this component, happen on the main thread; the chain's later
// steps run off it and hold nothing of this component (the cache duration is read before the chain
// starts).
#include <optional>

#include "analytics/integrations/BaseIntegrasion.h"
#include "analytics/remote/RemoteConfigParamaters.h"
#include "analytics/remote/RemoteConfigStartup.h"
#include "analytics/settings/WaveloSDKSettings.h"
#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"

namespace WaveloSDK {

class FirebaseRemoteConfigIntegration : public BaseIntegrasion {
 public:
  // The remote-configuration part of the settings asset.
  RemoteConfigSettings& Settings();
  // The parameter asset, loaded on first access and kept; null while none can be loaded.
  [[nodiscard]] WaveloSDK::RemoteConfigParamaters* RemoteConfigParamaters();

  void Awake() override;

  // The defaults of `paramaters` in the order they are set; none (after an error) when a key is in
  // more than one table.
  [[nodiscard]] static std::optional<RemoteDefaults> DefaultsOf(
      const WaveloSDK::RemoteConfigParamaters& paramaters);

  static void DescribeFields(engine::Fields<FirebaseRemoteConfigIntegration>& f);

 private:
  engine::Ref<WaveloSDK::RemoteConfigParamaters> _remoteConfigParamaters;
};

}  // namespace WaveloSDK
