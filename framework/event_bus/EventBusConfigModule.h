#pragma once
// The event bus's logging switches. Every bus operation requires this module to be registered.
#include <string_view>

#include "engine/data/FieldsFwd.h"
#include "framework/modules/SingletonModule.h"

namespace Vantro::Keldra::Common::EventBus {

class EventBusConfigModule final : public ModuleManagement::SingletonModule<EventBusConfigModule> {
 public:
  static constexpr std::string_view TypeName = "EventBusConfigModule";
  static constexpr std::string_view MenuName = "Vantro/EventBusConfigModule";

  EventBusConfigModule() = default;

  // One information entry per emission.
  [[nodiscard]] bool LogEmit() const { return _logEmit; }
  // Adds the member summary of the event to the emission entry (with LogEmit only).
  [[nodiscard]] bool LogArguments() const { return _logArguments; }
  // One information line per AddListener.
  [[nodiscard]] bool LogAddListener() const { return _logAddListener; }
  // One information line per RemoveListener.
  [[nodiscard]] bool LogRemoveListener() const { return _logRemoveListener; }

  // Switches emission tracing on or off after the stored data is loaded (a command-line switch).
  void SetLogEmit(bool value);
  void SetLogArguments(bool value) { _logArguments = value; }

  // What an emission needs of the configuration, kept so that Emit reads one flag instead of
  // looking the module up: true while a live module is registered and LogEmit is off. It follows
  // the registration, SetLogEmit, the stored data and the module's destruction; false sends the
  // emission through the full look-up (which raises without a module, or logs).
  [[nodiscard]] static bool EmitsQuietly() { return _emitsQuietly; }

  // Test-only, as SingletonModule's: forgets the registered instance.
  static void ResetInstanceForTests();

  static void DescribeFields(engine::Fields<EventBusConfigModule>& f);

 protected:
  // Registered: from now on its switches are what emissions read.
  void Init() override;

 private:
  // Sets _emitsQuietly from the registered module as it is now.
  static void RefreshEmission();
  // The receiver-gone hook: the registered module's destruction stops quiet emission.
  static void OnObjectGone(const engine::Object* destroyed);

  inline static bool _emitsQuietly = false;
  inline static const engine::Object* _registered = nullptr;  // the module _emitsQuietly was read from

  // Written when the stored data is loaded, and by the setters above.
  bool _logEmit = true;
  bool _logArguments = false;
  bool _logAddListener = false;
  bool _logRemoveListener = false;
};

}  // namespace Vantro::Keldra::Common::EventBus
