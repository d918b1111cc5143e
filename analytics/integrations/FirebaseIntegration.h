#pragma once
// Starts the app-services platform: on creation it asks the SDK to check (and fix) its
// dependencies. The answer comes on the main thread in a later frame, and only while this component
// lives: with the status Available it logs "Firebase dependencies resolved." and makes two child
// objects, "FirebaseAnalyticsIntegration" and then "FirebaseRemoteConfigIntegration", each carrying
// the component of its name, whose creation work runs at once; with any other status it logs the
// error "Could not resolve all Firebase dependencies: <status name>" and makes neither, and the game
// plays on without level analytics and without the start-up of remote values.
//
// The level-analytics component is found by its registered class name, so this component needs
// nothing of it beyond its registration; a name that is not registered is an error naming it, and
// its child is not made. Main thread only; the SDK is the one sdk::Services holds.
#include <string_view>

#include "analytics/integrations/BaseIntegrasion.h"
#include "engine/data/FieldsFwd.h"
#include "sdk/services/DependencyCheck.h"

namespace WaveloSDK {

class FirebaseIntegration : public BaseIntegrasion {
 public:
  static constexpr std::string_view AnalyticsChildName = "FirebaseAnalyticsIntegration";
  static constexpr std::string_view RemoteConfigChildName = "FirebaseRemoteConfigIntegration";

  void Awake() override;

  static void DescribeFields(engine::Fields<FirebaseIntegration>& f);

 private:
  void OnDependenciesChecked(sdk::DependencyStatus status);
  // A child object named `name` carrying a new component of the registered class `name`.
  void AddChildIntegration(std::string_view name);
};

}  // namespace WaveloSDK
