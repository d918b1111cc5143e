#pragma once
// A 32-bit float preference entry over the store's float read and write.
#include <string>

#include "framework/prefs/PlayerPrefsEntryBase.h"

namespace Vantro::Keldra::Common::PlayerPrefsUtils {

class PlayerPrefsEntryFloat final : public PlayerPrefsEntryBase<float> {
 public:
  explicit PlayerPrefsEntryFloat(std::string key, float defaultValue = 0.0f);
};

}  // namespace Vantro::Keldra::Common::PlayerPrefsUtils
