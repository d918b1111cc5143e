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
  void SetLogEmit(bool value) { _logEmit = value; }
  void SetLogArguments(bool value) { _logArguments = value; }

  static void DescribeFields(engine::Fields<EventBusConfigModule>& f);

 private:
  // Written when the stored data is loaded, and by the setters above.
  bool _logEmit = true;
  bool _logArguments = false;
  bool _logAddListener = false;
  bool _logRemoveListener = false;
};

}  // namespace Vantro::Keldra::Common::EventBus
