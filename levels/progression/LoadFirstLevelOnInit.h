#pragma once
// A scene component that asks the active level loader for the first level of the session, at
// the moment its data chooses (when first started, unless configured otherwise).
#include "framework/singletons/InitActionComponent.h"

namespace Vantro::Keldra::Common::LevelManagement {

class LoadFirstLevelOnInit final : public Utility::InitActionComponent {
 public:
  // KeldraCommonException when no loader is registered.
  void PerformAction() override;
};

}  // namespace Vantro::Keldra::Common::LevelManagement
