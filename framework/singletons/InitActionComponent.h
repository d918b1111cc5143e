#pragma once
// A scene component that performs one action at the moment its data chooses: when created, every
// time it is enabled, or when first started. Derived classes implement PerformAction(); one that
// overrides Awake, OnEnable or Start calls the base version too.
#include "engine/core/MonoBehaviour.h"
#include "engine/data/FieldsFwd.h"
#include "framework/singletons/ComponentInitEventType.h"

namespace Vantro::Keldra::Common::Utility {

class InitActionComponent : public engine::MonoBehaviour {
 public:
  ComponentInitEventType actionTime = ComponentInitEventType::Start;

  virtual void PerformAction() = 0;

  void Awake() override;
  void OnEnable() override;
  void Start() override;

  static void DescribeFields(engine::Fields<InitActionComponent>& f);
};

}  // namespace Vantro::Keldra::Common::Utility
