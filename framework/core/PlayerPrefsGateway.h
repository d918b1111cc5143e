#pragma once
// The framework's shared preference entries, created together, in order, on first use in a run
// (the running engine's; std::logic_error with none running).
#include "framework/prefs/PlayerPrefsEntryBool.h"
#include "framework/prefs/PlayerPrefsEntryInt.h"

namespace Vantro::Keldra::Common::Core {

class PlayerPrefsGateway {
 public:
  PlayerPrefsGateway() = delete;

  // Level progression, written by the progression manager and read by the level loader.
  class LevelManagement {
   public:
    LevelManagement() = delete;

    // Database index of the last successful level; -1 until one succeeded.
    [[nodiscard]] static PlayerPrefsUtils::PlayerPrefsEntryInt& LastSuccessfulLevelIndex();
    // Whether the last level of the database has ever been completed; false by default.
    [[nodiscard]] static PlayerPrefsUtils::PlayerPrefsEntryBool& DidCompleteAtLeastOnce();
    // Virtual index of the last successful level; -1 until one succeeded.
    [[nodiscard]] static PlayerPrefsUtils::PlayerPrefsEntryInt& LastSuccessfulVirtualLevelIndex();

   private:
    struct Entries;
    static Entries& Get();
  };
};

}  // namespace Vantro::Keldra::Common::Core
