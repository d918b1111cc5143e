#pragma once
// A 32-bit signed integer preference entry over the store's int read and write.
#include <string>

#include "framework/prefs/PlayerPrefsEntryBase.h"

namespace Vantro::Keldra::Common::PlayerPrefsUtils {

class PlayerPrefsEntryInt final : public PlayerPrefsEntryBase<int> {
 public:
  explicit PlayerPrefsEntryInt(std::string key, int defaultValue = 0);
};

}  // namespace Vantro::Keldra::Common::PlayerPrefsUtils
