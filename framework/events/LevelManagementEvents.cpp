/*
 * Builds the load-completed record out of line, so the level-name lookup and its FrameworkUtils
 * include stay out of the header.
 */
#include "framework/events/LevelManagementEvents.h"

#include "framework/core/FrameworkUtils.h"

namespace Vantro::Keldra::Common::LevelManagement::Events {

// The name is looked up once, from the index after the load; the virtual indices play no part. It
// reads the parameter, not the member, so it doesn't depend on member order.
LevelLoadCompletedEvent::LevelLoadCompletedEvent(int currentLevelIndexBeforeLoad,
                                                 int currentLevelIndexAfterLoad, bool isReload,
                                                 int virtualLevelIndexBeforeLoad,
                                                 int virtualLevelIndexAfterLoad)
    : _currentLevelIndexBeforeLoad(currentLevelIndexBeforeLoad),
      _currentLevelIndexAfterLoad(currentLevelIndexAfterLoad),
      _isReload(isReload),
      _virtualLevelIndexBeforeLoad(virtualLevelIndexBeforeLoad),
      _virtualLevelIndexAfterLoad(virtualLevelIndexAfterLoad),
      _currentLevelNameAfterLoad(Core::FrameworkUtils::GetLevelName(currentLevelIndexAfterLoad)) {}

}  // namespace Vantro::Keldra::Common::LevelManagement::Events
