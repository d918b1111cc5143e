#include "analytics/integrations/FirebaseIntegration.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"
#include "sdk/Services.h"
#include "sdk/core/IfAlive.h"

namespace WaveloSDK {

void FirebaseIntegration::Awake() {
  // The check answers frames later, perhaps after a scene change took this component along.
  sdk::Services::Dependencies().CheckAndFixDependenciesAsync(
      sdk::IfAlive(this, [this](sdk::DependencyStatus status) { OnDependenciesChecked(status); }));
}

void FirebaseIntegration::OnDependenciesChecked(sdk::DependencyStatus status) {
  if (status != sdk::DependencyStatus::Available) {
    engine::Log::ErrorF("Could not resolve all Firebase dependencies: {0}", sdk::DependencyStatusName(status));
    return;
  }
  engine::Log::Info("Firebase dependencies resolved.");
  AddChildIntegration(AnalyticsChildName);
  AddChildIntegration(RemoteConfigChildName);
}

void FirebaseIntegration::AddChildIntegration(std::string_view name) {
  const engine::TypeInfo* type = engine::TypeRegistry::Find(name);
  if (!type || type->kind != engine::TypeKind::Component || !type->create) {
    engine::Log::ErrorF("FirebaseIntegration: no component class named \"{}\" is registered, so its integration "
                        "is not made",
                        name);
    return;
  }
  std::unique_ptr<engine::Object> made = type->create();
  auto* component = dynamic_cast<engine::Component*>(made.get());
  if (!component) return;  // a component kind always makes a component
  made.release();
  std::unique_ptr<engine::Component> owned(component);
  engine::GameObject* child = engine::GameObject::Create(std::string(name), gameObject()->scene());
  child->transform()->SetParent(transform(), false);
  child->Attach(std::move(owned));  // its Awake runs here
}

void FirebaseIntegration::DescribeFields(engine::Fields<FirebaseIntegration>&) {}

}  // namespace WaveloSDK
