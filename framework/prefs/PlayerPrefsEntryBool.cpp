/*
 * Supplies the base entry with a getter and setter that map bool to the store's integers.
 */
#include "framework/prefs/PlayerPrefsEntryBool.h"

namespace Vantro::Keldra::Common::PlayerPrefsUtils {

PlayerPrefsEntryBool::PlayerPrefsEntryBool(std::string key, bool defaultValue)
    : PlayerPrefsEntryBase<bool>(std::move(key), &PlayerPrefsEntryBool::GetBool,
                                 &PlayerPrefsEntryBool::SetBool, defaultValue) {}

bool PlayerPrefsEntryBool::GetBool(const std::string& key, bool defaultValue) {
  // The default travels as an integer too: true goes in as 1 and, with nothing stored, comes back
  // as 1 != 0, true.
  return engine::PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) != 0;
}

void PlayerPrefsEntryBool::SetBool(const std::string& key, bool value) {
  engine::PlayerPrefs::SetInt(key, value ? 1 : 0);
}

}  // namespace Vantro::Keldra::Common::PlayerPrefsUtils
