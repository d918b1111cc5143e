#include "framework/core/PlayerPrefsGateway.h"

#include <string>

#include "engine/RunLocal.h"
#include "framework/core/Constants.h"

namespace Vantro::Keldra::Common::Core {

// Members are constructed in declaration order, the first time any of them is used in a run; each
// engine has its own (an OnValueSet set in one run is not called in the next).
struct PlayerPrefsGateway::LevelManagement::Entries {
  PlayerPrefsUtils::PlayerPrefsEntryInt lastSuccessfulLevelIndex{
      std::string(Constants::PlayerPrefsKeys::LastSuccessfulLevelIndex), -1};
  PlayerPrefsUtils::PlayerPrefsEntryBool didCompleteAtLeastOnce{
      std::string(Constants::PlayerPrefsKeys::DidCompleteAtLeastOnce), false};
  PlayerPrefsUtils::PlayerPrefsEntryInt lastSuccessfulVirtualLevelIndex{
      std::string(Constants::PlayerPrefsKeys::LastSuccessfulVirtualLevelIndex), -1};
};

PlayerPrefsGateway::LevelManagement::Entries& PlayerPrefsGateway::LevelManagement::Get() {
  return engine::RunLocal<Entries>();
}

PlayerPrefsUtils::PlayerPrefsEntryInt& PlayerPrefsGateway::LevelManagement::LastSuccessfulLevelIndex() {
  return Get().lastSuccessfulLevelIndex;
}

PlayerPrefsUtils::PlayerPrefsEntryBool& PlayerPrefsGateway::LevelManagement::DidCompleteAtLeastOnce() {
  return Get().didCompleteAtLeastOnce;
}

PlayerPrefsUtils::PlayerPrefsEntryInt&
PlayerPrefsGateway::LevelManagement::LastSuccessfulVirtualLevelIndex() {
  return Get().lastSuccessfulVirtualLevelIndex;
}

}  // namespace Vantro::Keldra::Common::Core
