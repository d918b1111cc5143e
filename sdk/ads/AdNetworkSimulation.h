#pragma once
// The game's ad-mediation SDK: a simulated ad network that behaves as a real one does, failures
// included, so the ad managers above it are played against something that fights back.
//
// Per ad unit and format an ad is not loaded, loading, loaded or showing. Initialisation takes
// initDelay; a load takes a drawn latency and then fills (an ad is loaded) or fails (no fill, or no
// network when offline); a show of a loaded ad may fail to display, else the ad shows until its
// viewer closes it. A rewarded ad closed after rewardTime has earned its reward, reported at the
// close: the reward and then the close, or the reverse when hiddenBeforeReward is set.
//
// Every random choice comes from the network's own generator, seeded by its settings, drawn in a
// fixed order, so the same seed and the same calls on the same frames give the same reports. Every
// report goes through the main-thread queue: it reaches the handlers in a later drain than the call
// that caused it. The SDK key is never written to the log.
//
// The viewer: a Person closes (and clicks) the ad through the overlay's controls; the Automatic
// viewer of headless and autoplay runs watches to the end, or closes early with
// earlyCloseProbability, and clicks with clickProbability. While an ad shows, a full-screen overlay
// covers the game; banners are drawn as strips at their positions (AdPresentation.h).
// Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "sdk/SimulationSettings.h"
#include "sdk/ads/AdMediation.h"
#include "sdk/core/SimulationRandom.h"

namespace engine {
class MainThreadQueue;
}

namespace sdk {

class AdPresentation;

enum class AdViewer { Person, Automatic };

enum class AdUnitState { NotLoaded, Loading, Loaded, Showing };
[[nodiscard]] std::string_view AdUnitStateName(AdUnitState state);

// The full-screen ad on screen.
struct ShowingAd {
  AdFormat format = AdFormat::Interstitial;
  std::string adUnit;
  AdInfo info;
  double startedAt = 0;   // real time
  double length = 0;      // seconds the ad runs
  double rewardTime = 0;  // seconds into a rewarded ad when the reward is earned
};

class AdNetworkSimulation final : public IAdMediation {
 public:
  struct Options {
    AdNetworkSettings settings;
    AdViewer viewer = AdViewer::Person;
    bool present = true;  // draw the overlay and the banners (off in tests that need no UI)
  };
  // `queue` carries every report; without one (no engine) nothing is ever reported.
  AdNetworkSimulation(Options options, std::shared_ptr<engine::MainThreadQueue> queue);
  ~AdNetworkSimulation() override;
  AdNetworkSimulation(const AdNetworkSimulation&) = delete;
  AdNetworkSimulation& operator=(const AdNetworkSimulation&) = delete;

  void SetSdkKey(const std::string& sdkKey) override;
  void InitializeSdk() override;
  [[nodiscard]] bool IsInitialized() const override;

  void LoadInterstitial(const std::string& adUnit) override { Load(AdFormat::Interstitial, adUnit); }
  [[nodiscard]] bool IsInterstitialReady(const std::string& adUnit) const override {
    return IsReady(AdFormat::Interstitial, adUnit);
  }
  void ShowInterstitial(const std::string& adUnit, const std::string& placement = {},
                        const std::string& customData = {}) override {
    Show(AdFormat::Interstitial, adUnit, placement, customData);
  }
  void LoadRewardedAd(const std::string& adUnit) override { Load(AdFormat::Rewarded, adUnit); }
  [[nodiscard]] bool IsRewardedAdReady(const std::string& adUnit) const override {
    return IsReady(AdFormat::Rewarded, adUnit);
  }
  void ShowRewardedAd(const std::string& adUnit, const std::string& placement = {},
                      const std::string& customData = {}) override {
    Show(AdFormat::Rewarded, adUnit, placement, customData);
  }

  void CreateBanner(const std::string& adUnit, BannerPosition position) override;
  void ShowBanner(const std::string& adUnit) override;
  void HideBanner(const std::string& adUnit) override;

  // ---- the viewer's side: the overlay's controls, and what it shows ----
  [[nodiscard]] const std::optional<ShowingAd>& Showing() const { return _showing; }
  // Closes the ad on screen (nothing when none is): its unit is not loaded any more, and the close
  // (with the reward, if earned) is reported.
  void CloseShowingAd();
  void ClickShowingAd();
  [[nodiscard]] AdUnitState StateOf(AdFormat format, const std::string& adUnit) const;
  // A banner created, shown and loaded: the one that is drawn.
  [[nodiscard]] bool IsBannerVisible(const std::string& adUnit) const;
  [[nodiscard]] const AdNetworkSettings& Settings() const { return _options.settings; }
  [[nodiscard]] AdViewer Viewer() const { return _options.viewer; }
  [[nodiscard]] static double Now();  // the engine's real time

 private:
  enum class InitState { NotStarted, Initializing, Done };
  struct Unit {
    AdUnitState state = AdUnitState::NotLoaded;
    AdInfo info;  // of the loaded ad
  };
  struct Banner {
    BannerPosition position = BannerPosition::BottomCenter;
    bool loaded = false;
    bool loading = false;
    bool shown = false;
  };
  using UnitKey = std::pair<AdFormat, std::string>;

  void Load(AdFormat format, const std::string& adUnit);
  [[nodiscard]] bool IsReady(AdFormat format, const std::string& adUnit) const;
  void Show(AdFormat format, const std::string& adUnit, const std::string& placement,
            const std::string& customData);
  void FinishInitialisation();
  void LoadBanner(const std::string& adUnit);
  void UpdateBannerPresentation(const std::string& adUnit);
  [[nodiscard]] FullscreenReports& ReportsOf(AdFormat format);
  [[nodiscard]] AdInfo NewAdInfo(AdFormat format, const std::string& adUnit);
  // Runs `action` after `delay` seconds of real time (0: the next drain), unless this network is gone.
  template <typename F>
  void Later(double delay, F action);

  Options _options;
  std::shared_ptr<engine::MainThreadQueue> _queue;
  std::shared_ptr<int> _alive = std::make_shared<int>(0);  // queued items hold it weakly
  SimulationRandom _random;
  std::string _sdkKey;
  InitState _init = InitState::NotStarted;
  bool _initSucceeded = false;
  double _initDoneAt = 0;
  std::map<UnitKey, Unit> _units;
  std::map<std::string, Banner> _banners;
  std::optional<ShowingAd> _showing;
  uint64_t _showSerial = 0;  // tells a stale timed close from the current ad's
  uint64_t _creativeCounter = 0;
  std::unique_ptr<AdPresentation> _presentation;
};

}  // namespace sdk
