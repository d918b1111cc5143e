/*
 * Ties the simulation settings to their stored form and vets them. The DescribeFields tables pair
 * stored keys with members, and the serializer fills an SdkSimulationSettings asset through them.
 * Load fetches that asset, copies its settings, lets Sanitize replace out-of-range numbers and
 * logs what was replaced, so callers get a full set of settings even when the asset is absent or
 * does not load.
 */
#include "sdk/SimulationSettings.h"

#include <cmath>
#include <limits>

#include "engine/data/DataError.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"

namespace engine {
// Dependency statuses are stored by name, as the platform spells them.
template <>
struct Serde<sdk::DependencyStatus> {
  // Both checks rely on Fail not returning: the lines after them take j as a string and status as
  // found. The second keeps a misspelt status from passing as some other one.
  static void Read(const Json& j, sdk::DependencyStatus& v, ReadContext& c) {
    if (!j.is_string()) c.Fail("expected a status name such as \"Available\"");
    auto status = sdk::DependencyStatusFromName(j.get<std::string>());
    if (!status) c.Fail(fmt::format("unknown dependency status \"{}\"", j.get<std::string>()));
    v = *status;
  }
  static Json Write(const sdk::DependencyStatus& v, WriteContext&) {
    return std::string(sdk::DependencyStatusName(v));
  }
};
}  // namespace engine

namespace sdk {

// The strings are the keys in stored data, so a member can be renamed freely, while a changed
// string no longer matches data already written.
void AdNetworkSettings::DescribeFields(engine::Fields<AdNetworkSettings>& f) {
  f.Add("initDelay", &AdNetworkSettings::initDelay);
  f.Add("loadLatency", &AdNetworkSettings::loadLatency);
  f.Add("loadLatencyJitter", &AdNetworkSettings::loadLatencyJitter);
  f.Add("fillRate", &AdNetworkSettings::fillRate);
  f.Add("displayFailureRate", &AdNetworkSettings::displayFailureRate);
  f.Add("showLength", &AdNetworkSettings::showLength);
  f.Add("rewardTime", &AdNetworkSettings::rewardTime);
  f.Add("earlyCloseProbability", &AdNetworkSettings::earlyCloseProbability);
  f.Add("clickProbability", &AdNetworkSettings::clickProbability);
  f.Add("bannerRefresh", &AdNetworkSettings::bannerRefresh);
  f.Add("hiddenBeforeReward", &AdNetworkSettings::hiddenBeforeReward);
  f.Add("offline", &AdNetworkSettings::offline);
  f.Add("seed", &AdNetworkSettings::seed);
  f.Add("rewardLabel", &AdNetworkSettings::rewardLabel);
  f.Add("rewardAmount", &AdNetworkSettings::rewardAmount);
}

void DependencyCheckSettings::DescribeFields(engine::Fields<DependencyCheckSettings>& f) {
  f.Add("status", &DependencyCheckSettings::status);
  f.Add("latency", &DependencyCheckSettings::latency);
}

void SocialSettings::DescribeFields(engine::Fields<SocialSettings>& f) {
  f.Add("initLatency", &SocialSettings::initLatency);
  f.Add("initFails", &SocialSettings::initFails);
}

void AttributionSettings::DescribeFields(engine::Fields<AttributionSettings>& f) {
  f.Add("conversionLatency", &AttributionSettings::conversionLatency);
  f.Add("conversionFails", &AttributionSettings::conversionFails);
}

void RemoteSourceSettings::DescribeFields(engine::Fields<RemoteSourceSettings>& f) {
  f.Add("timeout", &RemoteSourceSettings::timeout);
}

void SimulationSettings::DescribeFields(engine::Fields<SimulationSettings>& f) {
  f.Add("adNetwork", &SimulationSettings::adNetwork);
  f.Add("dependencies", &SimulationSettings::dependencies);
  f.Add("social", &SimulationSettings::social);
  f.Add("attribution", &SimulationSettings::attribution);
  f.Add("remoteSource", &SimulationSettings::remoteSource);
}

// The records sit at the top of the asset's fields: {"adNetwork": {...}, "dependencies": {...}, ...}.
void SdkSimulationSettings::DescribeFields(engine::Fields<SdkSimulationSettings>& f) {
  // The records live one level down, inside s.settings, where a plain member pointer of the asset
  // does not reach, so each is exposed through a getter and a setter. R is deduced from the member
  // pointer.
  auto record = [&f]<typename R>(std::string_view name, R SimulationSettings::*member) {
    // The accessors capture member by value so that they stay valid after record returns; f is
    // used only during the call.
    f.template Property<R>(
        name, [member](const SdkSimulationSettings& s) -> const R& { return s.settings.*member; },
        [member](SdkSimulationSettings& s, R value) { s.settings.*member = std::move(value); });
  };
  record("adNetwork", &SimulationSettings::adNetwork);
  record("dependencies", &SimulationSettings::dependencies);
  record("social", &SimulationSettings::social);
  record("attribution", &SimulationSettings::attribution);
  record("remoteSource", &SimulationSettings::remoteSource);
}

namespace {

// Adds one message per replaced value to the caller's list and overwrites the value in place.
struct Checker {
  std::vector<std::string>& problems;
  // Both bounds are allowed. A value outside them gets the fallback, not the nearest bound: a
  // fillRate of 1.5 becomes the default fill rate, not 1.
  void Between(std::string_view name, double& value, double lo, double hi, double fallback) {
    if (value >= lo && value <= hi) return;  // also false for a value that is not a number
    problems.push_back(fmt::format("{} is {}, outside {}..{}; using {}", name, value, lo, hi, fallback));
    value = fallback;
  }
  // The largest finite double serves as the upper bound, so positive infinity is replaced as well.
  void AtLeast(std::string_view name, double& value, double lo, double fallback) {
    Between(name, value, lo, std::numeric_limits<double>::max(), fallback);
  }
};

}  // namespace

std::vector<std::string> SimulationSettings::Sanitize() {
  std::vector<std::string> problems;
  Checker check{problems};
  // A default-constructed record supplies the fallbacks, so they cannot drift from the defaults of
  // the struct.
  const AdNetworkSettings ad;
  check.AtLeast("adNetwork.initDelay", adNetwork.initDelay, 0, ad.initDelay);
  check.AtLeast("adNetwork.loadLatency", adNetwork.loadLatency, 0, ad.loadLatency);
  check.Between("adNetwork.loadLatencyJitter", adNetwork.loadLatencyJitter, 0, 1, ad.loadLatencyJitter);
  check.Between("adNetwork.fillRate", adNetwork.fillRate, 0, 1, ad.fillRate);
  check.Between("adNetwork.displayFailureRate", adNetwork.displayFailureRate, 0, 1, ad.displayFailureRate);
  check.AtLeast("adNetwork.showLength", adNetwork.showLength, 0, ad.showLength);
  // Needs showLength checked first, since it is the upper bound here. With a showLength of 2 and a
  // rewardTime of 5, the value is out of range and becomes the smaller of the default reward time
  // and 2, so the fallback fits the range too.
  check.Between("adNetwork.rewardTime", adNetwork.rewardTime, 0, adNetwork.showLength,
                std::min(ad.rewardTime, adNetwork.showLength));
  check.Between("adNetwork.earlyCloseProbability", adNetwork.earlyCloseProbability, 0, 1,
                ad.earlyCloseProbability);
  check.Between("adNetwork.clickProbability", adNetwork.clickProbability, 0, 1, ad.clickProbability);
  check.AtLeast("adNetwork.bannerRefresh", adNetwork.bannerRefresh, 0.1, ad.bannerRefresh);
  check.AtLeast("dependencies.latency", dependencies.latency, 0, DependencyCheckSettings{}.latency);
  check.AtLeast("social.initLatency", social.initLatency, 0, SocialSettings{}.initLatency);
  check.AtLeast("attribution.conversionLatency", attribution.conversionLatency, 0,
                AttributionSettings{}.conversionLatency);
  check.Between("remoteSource.timeout", remoteSource.timeout, 0.01, 600, RemoteSourceSettings{}.timeout);
  return problems;
}

SimulationSettings SdkSimulationSettings::Load() {
  SdkSimulationSettings* asset = nullptr;
  // A failed load can show as an exception or as a null pointer; each is logged with its own
  // message before the defaults are returned.
  try {
    asset = engine::Resources::Load<SdkSimulationSettings>(TypeName);
  } catch (const std::exception& e) {
    engine::Log::ErrorF(
        "SdkSimulationSettings: the asset does not load ({}); the SDK simulations use their defaults",
        e.what());
    return {};
  }
  if (!asset) {
    engine::Log::ErrorF(
        "SdkSimulationSettings: no asset named \"{}\" in the resources; the SDK simulations use "
        "their defaults",
        TypeName);
    return {};
  }
  // Sanitize works on a copy, so the asset keeps the values it was loaded with.
  SimulationSettings settings = asset->settings;
  for (const std::string& problem : settings.Sanitize())
    engine::Log::ErrorF("SdkSimulationSettings: {}", problem);
  return settings;
}

}  // namespace sdk
