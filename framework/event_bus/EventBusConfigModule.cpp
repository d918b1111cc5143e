#include "framework/event_bus/EventBusConfigModule.h"

#include "engine/data/TypeRegistry.h"

namespace Vantro::Keldra::Common::EventBus {

void EventBusConfigModule::DescribeFields(engine::Fields<EventBusConfigModule>& f) {
  // LogEmit through its setter, so that emissions hear of stored data read into a registered module.
  f.Property<bool>(
       "LogEmit", [](const EventBusConfigModule& m) { return m._logEmit; },
       [](EventBusConfigModule& m, bool value) { m.SetLogEmit(value); })
      .Add("LogArguments", &EventBusConfigModule::_logArguments)
      .Add("LogAddListener", &EventBusConfigModule::_logAddListener)
      .Add("LogRemoveListener", &EventBusConfigModule::_logRemoveListener);
}

void EventBusConfigModule::SetLogEmit(bool value) {
  _logEmit = value;
  RefreshEmission();
}

void EventBusConfigModule::ResetInstanceForTests() {
  SingletonModule<EventBusConfigModule>::ResetInstanceForTests();
  RefreshEmission();
}

void EventBusConfigModule::Init() {
  // Its destruction is told to OnObjectGone (engine/core/Object.h).
  NoteBoundAsReceiver();
  engine::AddReceiverGoneHook(&OnObjectGone);
  RefreshEmission();
}

void EventBusConfigModule::RefreshEmission() {
  try {
    const EventBusConfigModule& registered = Instance();
    _registered = &registered;
    _emitsQuietly = !registered.LogEmit();
  } catch (const Core::KeldraCommonException&) {
    _registered = nullptr;
    _emitsQuietly = false;  // none registered: the full look-up raises
  }
}

void EventBusConfigModule::OnObjectGone(const engine::Object* destroyed) {
  if (destroyed != _registered) return;
  _registered = nullptr;
  _emitsQuietly = false;
}

}  // namespace Vantro::Keldra::Common::EventBus
