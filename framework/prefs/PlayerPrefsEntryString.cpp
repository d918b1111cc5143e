#include "framework/prefs/PlayerPrefsEntryString.h"

namespace Vantro::Keldra::Common::PlayerPrefsUtils {
namespace {

std::optional<std::string> GetText(const std::string& key, std::optional<std::string> defaultValue) {
  // The store's read cannot answer "no text", so an absent key yields the default as it is.
  if (!engine::PlayerPrefs::HasKey(key)) return defaultValue;
  return engine::PlayerPrefs::GetString(key, defaultValue.value_or(""));
}

void SetText(const std::string& key, std::optional<std::string> value) {
  engine::PlayerPrefs::SetString(key, value.value_or(""));
}

}  // namespace

PlayerPrefsEntryString::PlayerPrefsEntryString(std::string key, std::optional<std::string> defaultValue)
    : PlayerPrefsEntryBase<std::optional<std::string>>(std::move(key), &GetText, &SetText,
                                                       std::move(defaultValue)) {}

}  // namespace Vantro::Keldra::Common::PlayerPrefsUtils
