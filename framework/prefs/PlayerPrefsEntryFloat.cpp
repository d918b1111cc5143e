/*
 * Ties a float entry to the store by giving the base class the key, the default, and two
 * captureless functions that call GetFloat and SetFloat.
 */
#include "framework/prefs/PlayerPrefsEntryFloat.h"

namespace Vantro::Keldra::Common::PlayerPrefsUtils {

PlayerPrefsEntryFloat::PlayerPrefsEntryFloat(std::string key, float defaultValue)
    : PlayerPrefsEntryBase<float>(
          std::move(key),
          [](const std::string& k, float def) { return engine::PlayerPrefs::GetFloat(k, def); },
          [](const std::string& k, float value) { engine::PlayerPrefs::SetFloat(k, value); }, defaultValue) {}

}  // namespace Vantro::Keldra::Common::PlayerPrefsUtils
