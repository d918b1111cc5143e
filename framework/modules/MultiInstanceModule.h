#pragma once
// A module that may be listed any number of times; it registers nothing.
#include <string_view>

#include "engine/core/TypeName.h"
#include "framework/core/FrameworkUtils.h"
#include "framework/modules/Module.h"

namespace Vantro::Keldra::Common::ModuleManagement {

template <typename T>
class MultiInstanceModule : public Module {
 public:
  static constexpr std::string_view FormattedTypeName = engine::kTypeShortName<T>.View();

 protected:
  MultiInstanceModule() = default;
};

}  // namespace Vantro::Keldra::Common::ModuleManagement
