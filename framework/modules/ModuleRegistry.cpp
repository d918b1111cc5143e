/*
 * Loads the module list and starts its modules in two passes, after checking that no entry is
 * empty.
 */
#include "framework/modules/ModuleRegistry.h"

#include <fmt/format.h>

#include "engine/data/TypeRegistry.h"
#include "framework/core/KeldraCommonException.h"
#include "framework/core/FrameworkUtils.h"

namespace Vantro::Keldra::Common::ModuleManagement {

ModuleRegistry& ModuleRegistry::Load() {
  return Core::FrameworkUtils::LoadSingleResource<ModuleRegistry>("ModuleRegistry");
}

void ModuleRegistry::DescribeFields(engine::Fields<ModuleRegistry>& f) {
  f.Add("modules", &ModuleRegistry::modules);
}

// With modules A and B the calls run A first pass, B first pass, A second, B second; an empty list
// does nothing.
void ModuleRegistry::Bootstrap() {
  // Checked before the first pass, so a broken list bootstraps nothing rather than half of it.
  for (size_t i = 0; i < modules.size(); ++i)
    if (!modules[i])
      throw Core::KeldraCommonException(
          fmt::format("ModuleRegistry '{}': modules[{}] refers to no module! Make sure every entry of the "
                      "ModuleRegistry refers to a module.",
                      Name(), i));
  for (size_t i = 0; i < modules.size(); ++i) modules[i]->Bootstrap();
  // A separate loop, since a second pass may rely on modules listed later having finished their
  // first.
  for (size_t i = 0; i < modules.size(); ++i) modules[i]->BootstrapSecondPass();
}

}  // namespace Vantro::Keldra::Common::ModuleManagement
