#pragma once
// The common base of the components that connect the game to the outside services: each reads the
// publisher SDK settings (WaveloSDKSettings), loading the asset on its first access and keeping it.
// While no asset can be loaded, Settings gives a record of defaults owned by this component, says so
// in one error, and tries to load the asset again at the next access.
#include <memory>

#include "analytics/settings/WaveloSDKSettings.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"

namespace WaveloSDK {

class BaseIntegrasion : public engine::MonoBehaviour {
 public:
  ~BaseIntegrasion() override = 0;

  // Never null. Main thread (it may load the asset).
  [[nodiscard]] WaveloSDKSettings* Settings();

 protected:
  BaseIntegrasion() = default;

  engine::Ref<WaveloSDKSettings> _settings;  // not stored with the scene

 private:
  std::unique_ptr<WaveloSDKSettings> _defaults;  // stands in while no asset loads
  bool _missingReported = false;
};

}  // namespace WaveloSDK
