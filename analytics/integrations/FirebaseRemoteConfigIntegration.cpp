/*
 * On Awake, the four typed tables of the parameter asset are flattened by DefaultsOf into one
 * ordered list, which goes with the cache duration to StartRemoteConfig. From there the chain runs
 * without this component. DefaultsOf gives the whole list or nothing, so a repeated key ends Awake
 * before the service is touched, while a missing asset only leaves the list empty.
 */
#include "analytics/integrations/FirebaseRemoteConfigIntegration.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"
#include "sdk/Services.h"

namespace WaveloSDK {
namespace {

constexpr std::string_view kName = "FirebaseRemoteConfigIntegration";

// A float default as the number its shortest text says (0.1f gives 0.1, not 0.10000000149011612).
double FloatDefault(float value) {
  const std::string text = fmt::format("{}", value);
  return std::strtod(text.c_str(), nullptr);
}

}  // namespace

RemoteConfigSettings& FirebaseRemoteConfigIntegration::Settings() {
  return BaseIntegrasion::Settings()->m_RemoteConfigSettings;
}

WaveloSDK::RemoteConfigParamaters* FirebaseRemoteConfigIntegration::RemoteConfigParamaters() {
  // A failed load leaves the reference empty, so the next call tries to load again instead of
  // remembering the failure.
  if (!_remoteConfigParamaters) _remoteConfigParamaters = WaveloSDK::RemoteConfigParamaters::Load();
  return _remoteConfigParamaters.Get();
}

std::optional<RemoteDefaults> FirebaseRemoteConfigIntegration::DefaultsOf(
    const WaveloSDK::RemoteConfigParamaters& p) {
  RemoteDefaults defaults;
  // Maps each key to the table that first held it, so that the error can name both tables. The
  // views point at the string literals passed to add below, which outlive the map.
  std::unordered_map<std::string, std::string_view> tableOf;
  bool repeated = false;
  auto add = [&](std::string_view table, const std::string& key, sdk::RemoteDefault value) {
    // After the first clash the remaining entries are skipped, so a single error is logged however
    // many keys repeat.
    if (repeated) return;
    auto [it, added] = tableOf.emplace(key, table);
    if (!added) {
      repeated = true;
      engine::Log::ErrorF(
          "{}: the remote key \"{}\" is in {} and again in {} of {}; a key may have one default only, so "
          "the remote values are not started",
          kName, key, it->second, table, WaveloSDK::RemoteConfigParamaters::TypeName);
      return;
    }
    defaults.emplace_back(key, std::move(value));
  };
  for (const auto& [key, value] : p.StringParamaters) add("StringParamaters", key, value);
  for (const auto& [key, value] : p.IntegerParamaters) add("IntegerParamaters", key, int64_t{value});
  for (const auto& [key, value] : p.BooleanParamaters) add("BooleanParamaters", key, value);
  for (const auto& [key, value] : p.FloatParamaters) add("FloatParamaters", key, FloatDefault(value));
  if (repeated) return std::nullopt;
  return defaults;
}

void FirebaseRemoteConfigIntegration::Awake() {
  RemoteDefaults defaults;
  if (WaveloSDK::RemoteConfigParamaters* paramaters = RemoteConfigParamaters()) {
    std::optional<RemoteDefaults> built = DefaultsOf(*paramaters);
    // DefaultsOf has already logged the clash, so nothing more is reported here.
    if (!built) return;
    defaults = std::move(*built);
  } else {
    engine::Log::ErrorF(
        "{}: no asset named \"{}\" in the resources; the remote values start without defaults", kName,
        WaveloSDK::RemoteConfigParamaters::TypeName);
  }
  // Read here, on the main thread: the chain's later steps run on the service's thread.
  const uint32_t cacheDuration = Settings().CacheDuration;
  StartRemoteConfig(sdk::Services::RemoteConfig(), std::move(defaults), cacheDuration, std::string(kName));
}

void FirebaseRemoteConfigIntegration::DescribeFields(engine::Fields<FirebaseRemoteConfigIntegration>&) {}

}  // namespace WaveloSDK
