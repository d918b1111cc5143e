#pragma once
// Starts the app-services platform: on creation it asks the SDK to check (and fix) its
// dependencies. The answer comes on the main thread in a later frame, and only while this component
// lives: with the status Available it logs "Firebase dependencies resolved." and makes two child
// objects, "FirebaseAnalyticsIntegration" and then "FirebaseRemoteConfigIntegration", each carrying
// the component of its name, whose creation work runs at once; with any other status it logs the
// error "Could not resolve all Firebase dependencies: <status name>" and makes neither, and the game
// plays on without level analytics and without the start-up of remote values. The children live
// as long as this component's object. Main thread only; the SDK is the one sdk::Services holds.
#include "analytics/integrations/BaseIntegrasion.h"
#include "engine/data/FieldsFwd.h"
#include "sdk/services/DependencyCheck.h"

namespace WaveloSDK {

class FirebaseIntegration : public BaseIntegrasion {
 public:
  void Awake() override;

  static void DescribeFields(engine::Fields<FirebaseIntegration>& f);

 private:
  void OnDependenciesChecked(sdk::DependencyStatus status);
  // A child object named `name` carrying a new T, whose Awake runs before this returns.
  template <typename T>
  void AddChildIntegration(const char* name);
};

}  // namespace WaveloSDK
