#include "framework/core/PlayerPrefsGateway.h"

#include <string>

#include "framework/core/Constants.h"

namespace Vantro::Keldra::Common::Core {

// Members are constructed in declaration order, the first time any of them is used.
struct PlayerPrefsGateway::LevelManagement::Entries {
  PlayerPrefsUtils::PlayerPrefsEntryInt lastSuccessfulLevelIndex{
      std::string(Constants::PlayerPrefsKeys::LastSuccessfulLevelIndex), -1};
  PlayerPrefsUtils::PlayerPrefsEntryBool didCompleteAtLeastOnce{
      std::string(Constants::PlayerPrefsKeys::DidCompleteAtLeastOnce), false};
  PlayerPrefsUtils::PlayerPrefsEntryInt lastSuccessfulVirtualLevelIndex{
      std::string(Constants::PlayerPrefsKeys::LastSuccessfulVirtualLevelIndex), -1};
};

PlayerPrefsGateway::LevelManagement::Entries& PlayerPrefsGateway::LevelManagement::Get() {
  static Entries entries;
  return entries;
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
