#pragma once
// A module of which exactly one instance is registered, reached anywhere through T::Instance().
// It registers itself in its first bootstrap pass, just before its own Init().
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "framework/core/KeldraCommonException.h"
#include "framework/modules/Module.h"
#include "framework/core/FrameworkUtils.h"

namespace Vantro::Keldra::Common::ModuleManagement {

template <typename T>
class SingletonModule : public Module {
 public:
  inline static const std::string FormattedTypeName = Core::FrameworkUtils::GetFormattedName<T>();
  // Each text is built from the type name itself: the initialisation order of templated statics is
  // unspecified, so they must not read one another.
  inline static const std::string NoInstanceExceptionMessage =
      "No instances of " + Core::FrameworkUtils::GetFormattedName<T>() +
      " is registered! Make sure you have an instance registered on the ModuleRegistry.";
  inline static const std::string MultipleInstanceExceptionMessage =
      "An instance of " + Core::FrameworkUtils::GetFormattedName<T>() +
      " was already registered! Make sure you have only one of it registered on the ModuleRegistry.";

  // The registered instance. Raises KeldraCommonException when none is registered or it has been
  // destroyed; never searches, creates or loads anything.
  [[nodiscard]] static T& Instance() {
    T* instance = _instance.Get();
    if (!instance) throw Core::KeldraCommonException(NoInstanceExceptionMessage);
    return *instance;
  }

  // Test-only: forgets the registered instance, so each test can bootstrap its own. The
  // application never unregisters a module.
  static void ResetInstanceForTests() { _instance.Reset(); }

 protected:
  SingletonModule() = default;

 private:
  void Bootstrap() override {
    static_assert(std::is_base_of_v<SingletonModule<T>, T>, "T must derive from SingletonModule<T>");
    if (_instance) throw Core::KeldraCommonException(MultipleInstanceExceptionMessage);
    _instance = engine::Ref<T>(static_cast<T*>(this));
    Init();
  }

  // Not owned: the registry's data owns the module. Reads empty once the module is destroyed.
  inline static engine::Ref<T> _instance;
};

}  // namespace Vantro::Keldra::Common::ModuleManagement
