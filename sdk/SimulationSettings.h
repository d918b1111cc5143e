#pragma once
// How the SDK simulations behave: one settings asset, "SdkSimulationSettings" in the resources, with
// a record per simulated SDK. Command-line options override single values (app/Options.h). Times
// are seconds of real time; probabilities are 0..1.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ScriptableObject.h"
#include "engine/data/FieldsFwd.h"
#include "sdk/services/DependencyCheck.h"

namespace sdk {

struct AdNetworkSettings {
  double initDelay = 1.0;              // from InitializeSdk to the initialised report
  double loadLatency = 2.0;            // a load's mean duration
  double loadLatencyJitter = 0.5;      // each load takes loadLatency * (1 +- jitter), drawn
  double fillRate = 0.9;               // chance that a load gets an ad
  double displayFailureRate = 0.02;    // chance that a loaded ad fails to display
  double showLength = 15.0;            // how long a full-screen ad runs
  double rewardTime = 12.0;            // when a rewarded ad has earned its reward
  double earlyCloseProbability = 0.1;  // chance that an automatic viewer closes before the reward
  double clickProbability = 0.05;      // chance that an automatic viewer clicks the ad
  double bannerRefresh = 30.0;         // a banner that failed to load tries again after this
  bool hiddenBeforeReward = false;     // report the close before the reward (default: reward first)
  bool offline = false;                // no network: every load fails
  int64_t seed = 1;                    // of the network's own generator
  std::string rewardLabel = "coins";
  int32_t rewardAmount = 1;
  static void DescribeFields(engine::Fields<AdNetworkSettings>& f);
};

struct DependencyCheckSettings {
  DependencyStatus status = DependencyStatus::Available;  // stored by name, e.g. "UnavilableMissing"
  double latency = 0.5;
  static void DescribeFields(engine::Fields<DependencyCheckSettings>& f);
};

struct SocialSettings {
  double initLatency = 0.5;
  bool initFails = false;
  static void DescribeFields(engine::Fields<SocialSettings>& f);
};

struct AttributionSettings {
  double conversionLatency = 1.0;  // from StartSdk to the conversion data
  bool conversionFails = false;
  static void DescribeFields(engine::Fields<AttributionSettings>& f);
};

struct RemoteSourceSettings {
  double timeout = 5.0;  // connecting to, and then reading from, an HTTP source
  static void DescribeFields(engine::Fields<RemoteSourceSettings>& f);
};

struct SimulationSettings {
  AdNetworkSettings adNetwork;
  DependencyCheckSettings dependencies;
  SocialSettings social;
  AttributionSettings attribution;
  RemoteSourceSettings remoteSource;

  static void DescribeFields(engine::Fields<SimulationSettings>& f);
  // Puts every value outside its range back to its default; says what it changed ("adNetwork.fillRate
  // is 1.5, outside 0..1; using 0.9"), one line per value.
  std::vector<std::string> Sanitize();
};

class SdkSimulationSettings final : public engine::ScriptableObject {
 public:
  static constexpr std::string_view TypeName = "SdkSimulationSettings";

  SimulationSettings settings;

  static void DescribeFields(engine::Fields<SdkSimulationSettings>& f);
  // The asset's settings, sanitized, each change logged as an error naming the asset; the defaults
  // with one error when there is no such asset (or it does not load).
  [[nodiscard]] static SimulationSettings Load();
};

}  // namespace sdk
