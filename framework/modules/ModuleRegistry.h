#pragma once
// The configuration asset that lists every module of the application in bootstrap order. Loaded
// from the one resource named "ModuleRegistry" at start-up; the modules live for the process.
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/ScriptableObject.h"
#include "engine/data/FieldsFwd.h"
#include "framework/modules/Module.h"

namespace Vantro::Keldra::Common::ModuleManagement {

class ModuleRegistry final : public engine::ScriptableObject {
 public:
  static constexpr std::string_view TypeName = "ModuleRegistry";
  static constexpr std::string_view MenuName = "Vantro/ModuleRegistry";

  // From stored data; both passes walk it from index 0 upward. Every entry must refer to a module.
  std::vector<engine::Ref<Module>> modules;

  // The one "ModuleRegistry" resource, loaded through the resource store on every call.
  [[nodiscard]] static ModuleRegistry& Load();

  // The first module, in list order, whose class is T or derives from T; null when none.
  template <typename T>
  [[nodiscard]] T* GetModules() const {
    static_assert(std::is_base_of_v<Module, T>, "GetModules looks up modules");
    for (const auto& entry : modules)
      if (auto* found = dynamic_cast<T*>(entry.Get())) return found;
    return nullptr;
  }

  template <typename T>
  [[nodiscard]] static T* LoadModule() {
    return Load().GetModules<T>();
  }

  static void DescribeFields(engine::Fields<ModuleRegistry>& f);

 private:
  friend class Bootstrapper;

  // Every module's Bootstrap() in list order, then every module's BootstrapSecondPass(). An
  // exception ends the bootstrap where it was raised; what was registered before stays registered.
  void Bootstrap();
};

}  // namespace Vantro::Keldra::Common::ModuleManagement
