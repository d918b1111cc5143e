#pragma once
// A boolean preference entry stored as the integer 1 (true) or 0 (false); any non-zero integer
// under its key reads as true, so it shares its key's representation with integer entries.
#include <string>

#include "framework/prefs/PlayerPrefsEntryBase.h"

namespace Vantro::Keldra::Common::PlayerPrefsUtils {

class PlayerPrefsEntryBool final : public PlayerPrefsEntryBase<bool> {
 public:
  explicit PlayerPrefsEntryBool(std::string key, bool defaultValue = false);

 private:
  static bool GetBool(const std::string& key, bool defaultValue = false);
  static void SetBool(const std::string& key, bool value);
};

}  // namespace Vantro::Keldra::Common::PlayerPrefsUtils
