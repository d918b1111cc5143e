#pragma once
// A module that may be listed any number of times; it registers nothing.
#include <string>

#include "framework/modules/Module.h"
#include "framework/core/FrameworkUtils.h"

namespace Vantro::Keldra::Common::ModuleManagement {

template <typename T>
class MultiInstanceModule : public Module {
 public:
  inline static const std::string FormattedTypeName = Core::FrameworkUtils::GetFormattedName<T>();

 protected:
  MultiInstanceModule() = default;
};

}  // namespace Vantro::Keldra::Common::ModuleManagement
