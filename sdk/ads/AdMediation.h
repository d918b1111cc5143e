#pragma once
// The ad-mediation SDK as the game's ad managers see it: an SDK key, initialisation, interstitial
// and rewarded ads loaded, tested and shown per ad unit, banners at nine positions, and reports.
//
// Reports are callback lists (engine/signal/CallbackList.h): a manager adds a comparable delegate
// and removes it by building the same one again. Every handler hears every report of its list,
// whatever ad unit it names. Reports arrive on the main thread and never inside the call that
// caused them: a load's outcome, a show's display or failure, all come from a later frame.
// Everything here is main-thread only.
//
// Implementations: AdNetworkSimulation (the game's, a simulated network) and ScriptedAdMediation
// (tests: records calls, fires reports by hand).
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/signal/CallbackList.h"

namespace sdk {

// Stored as these integers.
enum class BannerPosition : int32_t {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  Centered = 3,
  CenterLeft = 4,
  CenterRight = 5,
  BottomLeft = 6,
  BottomCenter = 7,
  BottomRight = 8,
};
[[nodiscard]] std::string_view BannerPositionName(BannerPosition position);

enum class AdFormat { Interstitial, Rewarded, Banner };
[[nodiscard]] std::string_view AdFormatName(AdFormat format);

// What initialisation found.
struct SdkConfiguration {
  bool isSuccessfullyInitialized = false;
  std::string countryCode;
};

// The ad a report is about.
struct AdInfo {
  std::string adUnitIdentifier;
  AdFormat format = AdFormat::Interstitial;
  std::string networkName;
  std::string placement;
  std::string creativeIdentifier;
  double revenue = 0.0;  // in dollars; -1 when not known
};

enum class AdErrorCode : int32_t {
  Unspecified = 1,
  NoFill = 2,          // the network had no ad for the unit
  Offline = 3,         // no network connection
  NotInitialized = 4,  // asked before a successful initialisation
  AdNotReady = 5,      // show asked for while nothing is loaded
  AlreadyShowing = 6,  // show asked for while another full-screen ad is on screen
  DisplayFailed = 7,   // the loaded ad could not be displayed
};
[[nodiscard]] std::string_view AdErrorCodeName(AdErrorCode code);

struct ErrorInfo {
  AdErrorCode code = AdErrorCode::Unspecified;
  std::string message;
};

struct Reward {
  std::string label;
  int32_t amount = 0;
};

using AdUnitReport = engine::BasicCallbackList<const std::string&, const AdInfo&>;
using AdUnitErrorReport = engine::BasicCallbackList<const std::string&, const ErrorInfo&>;
using DisplayFailedReport = engine::BasicCallbackList<const std::string&, const ErrorInfo&, const AdInfo&>;
using RewardReport = engine::BasicCallbackList<const std::string&, const Reward&, const AdInfo&>;

// The reports of a full-screen format.
struct FullscreenReports {
  AdUnitReport onLoaded;
  AdUnitErrorReport onLoadFailed;
  AdUnitReport onDisplayed;
  AdUnitReport onClicked;
  AdUnitReport onRevenuePaid;
  AdUnitReport onHidden;  // closed by the viewer
  DisplayFailedReport onDisplayFailed;
};

struct RewardedReports : FullscreenReports {
  RewardReport onReceivedReward;
};

struct BannerReports {
  AdUnitReport onLoaded;
  AdUnitErrorReport onLoadFailed;
};

class IAdMediation {
 public:
  virtual ~IAdMediation() = default;

  engine::BasicCallbackList<const SdkConfiguration&> onSdkInitialized;
  FullscreenReports interstitial;
  RewardedReports rewarded;
  BannerReports banner;

  // The account's key, set before initialising. Implementations never write it to the log.
  virtual void SetSdkKey(const std::string& sdkKey) = 0;
  // Reports onSdkInitialized when done; every call reports once, also when already initialised.
  virtual void InitializeSdk() = 0;
  [[nodiscard]] virtual bool IsInitialized() const = 0;

  // A load while the unit is loading, loaded or showing does nothing.
  virtual void LoadInterstitial(const std::string& adUnit) = 0;
  [[nodiscard]] virtual bool IsInterstitialReady(const std::string& adUnit) const = 0;
  // A show with nothing loaded reports a display failure.
  virtual void ShowInterstitial(const std::string& adUnit, const std::string& placement = {},
                                const std::string& customData = {}) = 0;

  virtual void LoadRewardedAd(const std::string& adUnit) = 0;
  [[nodiscard]] virtual bool IsRewardedAdReady(const std::string& adUnit) const = 0;
  virtual void ShowRewardedAd(const std::string& adUnit, const std::string& placement = {},
                              const std::string& customData = {}) = 0;

  // A banner is created once per ad unit, loads by itself, and is drawn while shown and loaded.
  virtual void CreateBanner(const std::string& adUnit, BannerPosition position) = 0;
  virtual void ShowBanner(const std::string& adUnit) = 0;
  virtual void HideBanner(const std::string& adUnit) = 0;
};

}  // namespace sdk

namespace engine {
// Stored as its integer; a number that is none of the nine positions fails the read.
template <>
struct Serde<sdk::BannerPosition, void> {
  static void Read(const nlohmann::json& j, sdk::BannerPosition& v, ReadContext& c);
  static nlohmann::json Write(const sdk::BannerPosition& v, WriteContext& w);
};
}  // namespace engine
