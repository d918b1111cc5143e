/*
 * Ties an int entry to the store by giving the base class the key, the default, and two
 * captureless functions over GetInt and SetInt.
 */
#include "framework/prefs/PlayerPrefsEntryInt.h"

namespace Vantro::Keldra::Common::PlayerPrefsUtils {

PlayerPrefsEntryInt::PlayerPrefsEntryInt(std::string key, int defaultValue)
    : PlayerPrefsEntryBase<int>(
          std::move(key), [](const std::string& k, int def) { return engine::PlayerPrefs::GetInt(k, def); },
          [](const std::string& k, int value) { engine::PlayerPrefs::SetInt(k, value); }, defaultValue) {}

}  // namespace Vantro::Keldra::Common::PlayerPrefsUtils
