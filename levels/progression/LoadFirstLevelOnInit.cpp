/*
 * Fetches the active loader from the locator when the action runs and starts its first-level load.
 */
#include "levels/progression/LoadFirstLevelOnInit.h"

#include "levels/progression/LevelServiceLocator.h"

namespace Vantro::Keldra::Common::LevelManagement {

void LoadFirstLevelOnInit::PerformAction() {
  LevelServiceLocator::Instance().RequireActiveLoader().LoadFirstLevel();
}

}  // namespace Vantro::Keldra::Common::LevelManagement
