#include "framework/event_bus/EventBusConfigModule.h"

#include "engine/data/TypeRegistry.h"

namespace Vantro::Keldra::Common::EventBus {

void EventBusConfigModule::DescribeFields(engine::Fields<EventBusConfigModule>& f) {
  f.Add("LogEmit", &EventBusConfigModule::_logEmit)
      .Add("LogArguments", &EventBusConfigModule::_logArguments)
      .Add("LogAddListener", &EventBusConfigModule::_logAddListener)
      .Add("LogRemoveListener", &EventBusConfigModule::_logRemoveListener);
}

}  // namespace Vantro::Keldra::Common::EventBus
