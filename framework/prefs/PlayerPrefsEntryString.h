#pragma once
// A text preference entry. Its value type is std::optional<std::string> so that "no text" (an
// empty reference, the default default) differs from the empty text. The store holds texts only:
// writing nullopt stores the empty text.
#include <optional>
#include <string>

#include "framework/prefs/PlayerPrefsEntryBase.h"

namespace Vantro::Keldra::Common::PlayerPrefsUtils {

class PlayerPrefsEntryString final : public PlayerPrefsEntryBase<std::optional<std::string>> {
 public:
  explicit PlayerPrefsEntryString(std::string key, std::optional<std::string> defaultValue = std::nullopt);
};

}  // namespace Vantro::Keldra::Common::PlayerPrefsUtils
