/*
 * Binds the adapter's three callback lists to field names for data; a name changed here no longer
 * matches data using the old one.
 */
#include "utility/TriggerEventAdapter.h"

#include "engine/data/TypeRegistry.h"

namespace Vantro::Keldra::Common::Utility {

void TriggerEventAdapter::DescribeFields(engine::Fields<TriggerEventAdapter>& f) {
  f.Add("onTriggerEnter", &TriggerEventAdapter::onTriggerEnter)
      .Add("onTriggerStay", &TriggerEventAdapter::onTriggerStay)
      .Add("onTriggerExit", &TriggerEventAdapter::onTriggerExit);
}

}  // namespace Vantro::Keldra::Common::Utility
