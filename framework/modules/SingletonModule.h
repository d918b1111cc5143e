#pragma once
// A module of which exactly one instance is registered, reached anywhere through T::Instance().
// It registers itself in its first bootstrap pass, just before its own Init().
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/TypeName.h"
#include "framework/core/FrameworkUtils.h"
#include "framework/core/KeldraCommonException.h"
#include "framework/modules/Module.h"

namespace Vantro::Keldra::Common::ModuleManagement {

template <typename T>
class SingletonModule : public Module {
  static constexpr auto kNoInstanceText = engine::JoinConstantTexts(
      engine::LiteralText("No instances of "), engine::kTypeShortName<T>,
      engine::LiteralText(
          " is registered! Make sure you have an instance registered on the ModuleRegistry."));
  static constexpr auto kMultipleInstanceText = engine::JoinConstantTexts(
      engine::LiteralText("An instance of "), engine::kTypeShortName<T>,
      engine::LiteralText(
          " was already registered! Make sure you have only one of it registered on the ModuleRegistry."));

 public:
  // Constants the compiler makes (engine/core/TypeName.h): nothing to build at start-up.
  static constexpr std::string_view FormattedTypeName = engine::kTypeShortName<T>.View();
  static constexpr std::string_view NoInstanceExceptionMessage = kNoInstanceText.View();
  static constexpr std::string_view MultipleInstanceExceptionMessage = kMultipleInstanceText.View();

  // The registered instance. Raises KeldraCommonException when none is registered or it has been
  // destroyed; never searches, creates or loads anything.
  [[nodiscard]] static T& Instance() {
    T* instance = _instance.Get();
    if (!instance) throw Core::KeldraCommonException(std::string(NoInstanceExceptionMessage));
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
    if (_instance) throw Core::KeldraCommonException(std::string(MultipleInstanceExceptionMessage));
    _instance = engine::Ref<T>(static_cast<T*>(this));
    Init();
  }

  // Not owned: the registry's data owns the module. Reads empty once the module is destroyed.
  inline static engine::Ref<T> _instance;
};

}  // namespace Vantro::Keldra::Common::ModuleManagement
