/*
 * Awake starts the dependency check, and its answer decides in OnDependenciesChecked whether the
 * two child integrations are made.
 */
#include "analytics/integrations/FirebaseIntegration.h"

#include "analytics/integrations/FirebaseAnalyticsIntegration.h"
#include "analytics/integrations/FirebaseRemoteConfigIntegration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"
#include "sdk/Services.h"
#include "sdk/core/IfAlive.h"

namespace WaveloSDK {

// The template can be defined here instead of in the header because its uses are all in this file.
template <typename T>
void FirebaseIntegration::AddChildIntegration(const char* name) {
  engine::GameObject* child = engine::GameObject::Create(name, gameObject()->scene());
  // The parent is set before the component is added, so the Awake that AddComponent runs already
  // finds the child in its place under this object.
  child->transform()->SetParent(transform(), false);
  child->AddComponent<T>();
}

void FirebaseIntegration::Awake() {
  // The check answers frames later, perhaps after a scene change took this component along.
  sdk::Services::Dependencies().CheckAndFixDependenciesAsync(
      sdk::IfAlive(this, [this](sdk::DependencyStatus status) { OnDependenciesChecked(status); }));
}

void FirebaseIntegration::OnDependenciesChecked(sdk::DependencyStatus status) {
  // Every status but Available stops here, so neither child exists and no level event is reported
  // by them.
  if (status != sdk::DependencyStatus::Available) {
    engine::Log::ErrorF("Could not resolve all Firebase dependencies: {0}",
                        sdk::DependencyStatusName(status));
    return;
  }
  engine::Log::Info("Firebase dependencies resolved.");
  // AddComponent runs Awake within the call, so the analytics child is set up before the remote
  // config child is created.
  AddChildIntegration<FirebaseAnalyticsIntegration>("FirebaseAnalyticsIntegration");
  AddChildIntegration<FirebaseRemoteConfigIntegration>("FirebaseRemoteConfigIntegration");
}

void FirebaseIntegration::DescribeFields(engine::Fields<FirebaseIntegration>&) {}

}  // namespace WaveloSDK
