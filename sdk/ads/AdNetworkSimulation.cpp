/*
 * Simulates an ad network as state machines advanced by items on the main-thread queue. A load
 * draws its whole outcome at once, then a delayed item applies it to the unit and reports it; a
 * show takes a loaded unit to the screen, and a close returns it to not loaded. State changes made
 * by a call take effect immediately, while its reports are posted for later. Full-screen units are
 * keyed by format and ad unit, and one ad at most shows across both formats. Banners have their
 * own map and retry failed loads. Loads succeed only after an initialisation with an SDK key.
 */
#include "sdk/ads/AdNetworkSimulation.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/thread/MainThreadQueue.h"
#include "engine/time/Time.h"
#include "sdk/ads/AdPresentation.h"

namespace sdk {
namespace {
constexpr std::string_view kNetworkName = "Simulated network";
}  // namespace

std::string_view AdUnitStateName(AdUnitState state) {
  switch (state) {
    case AdUnitState::NotLoaded:
      return "not loaded";
    case AdUnitState::Loading:
      return "loading";
    case AdUnitState::Loaded:
      return "loaded";
    case AdUnitState::Showing:
      return "showing";
  }
  return "?";
}

// The seed is read from _options, not from the parameter, which has been moved from by then; this
// relies on _options being declared before _random. A negative seed wraps to a large unsigned
// value and is still repeatable.
AdNetworkSimulation::AdNetworkSimulation(Options options, std::shared_ptr<engine::MainThreadQueue> queue)
    : _options(std::move(options)),
      _queue(std::move(queue)),
      _random(static_cast<uint64_t>(_options.settings.seed)) {
  if (_options.present) _presentation = std::make_unique<AdPresentation>(this);
  engine::Log::InfoF("AdNetworkSimulation: fill rate {}, load latency {} s{}", _options.settings.fillRate,
                     _options.settings.loadLatency, _options.settings.offline ? ", offline" : "");
}

// Defined here because the unique_ptr needs the complete AdPresentation type to delete it. The
// presentation is the last member declared, so it is destroyed first, while the rest of the
// network it points back to still exists.
AdNetworkSimulation::~AdNetworkSimulation() = default;

double AdNetworkSimulation::Now() {
  return engine::Time::RealtimeSinceStartup();
}

// The item holds only a weak reference to _alive, so actions may capture this and references to
// its members: once the network is destroyed the lock fails and the action is skipped. Positive
// delays become absolute engine times, so a delay of 2 s asked for at 10 s is posted for 12 s.
// Without a queue the action is dropped, and initialisation therefore never completes.
template <typename F>
void AdNetworkSimulation::Later(double delay, F action) {
  if (!_queue) return;
  std::weak_ptr<int> alive = _alive;
  auto item = [alive, action = std::move(action)]() mutable {
    if (alive.lock()) action();
  };
  if (delay <= 0)
    _queue->Post(std::move(item));
  else
    _queue->PostAt(Now() + delay, std::move(item));
}

// Returns a reference to a member, which queued actions keep; that holds because Later skips them
// once the network is gone. Callers pass only the two full-screen formats; a banner would get the
// interstitial lists.
FullscreenReports& AdNetworkSimulation::ReportsOf(AdFormat format) {
  return format == AdFormat::Rewarded ? static_cast<FullscreenReports&>(rewarded) : interstitial;
}

// Advances both the creative counter and the random generator, so each call shifts later draws.
// The counter is shared by all formats: an interstitial numbered 1 may be followed by
// sim-banner-2.
AdInfo AdNetworkSimulation::NewAdInfo(AdFormat format, const std::string& adUnit) {
  AdInfo info;
  info.adUnitIdentifier = adUnit;
  info.format = format;
  info.networkName = std::string(kNetworkName);
  info.creativeIdentifier = fmt::format("sim-{}-{}", AdFormatName(format), ++_creativeCounter);
  info.revenue = _random.Range(0.001, 0.02);
  return info;
}

void AdNetworkSimulation::SetSdkKey(const std::string& sdkKey) {
  _sdkKey = sdkKey;  // never logged: only whether there is one
}

void AdNetworkSimulation::InitializeSdk() {
  const double now = Now();
  if (_init == InitState::NotStarted) {
    _init = InitState::Initializing;
    // Fixed by the first call and shared by later ones. With a delay of 1 s, a first call at 10 s
    // and another at 10.4 s wait 1 s and 0.6 s, and both are answered at about 11 s.
    _initDoneAt = now + _options.settings.initDelay;
    engine::Log::InfoF("AdNetworkSimulation: initialising ({})",
                       _sdkKey.empty() ? "no SDK key set" : "SDK key set");
  }
  // Every call is answered; one made after initialisation is answered in the next drain.
  Later(std::max(0.0, _initDoneAt - now), [this] {
    // Runs before the report, so a handler of onSdkInitialized already sees the final state and
    // can start loading at once.
    FinishInitialisation();
    SdkConfiguration configuration{_initSucceeded, "ZZ"};
    onSdkInitialized.Invoke(configuration);
  });
}

void AdNetworkSimulation::FinishInitialisation() {
  // Several InitializeSdk calls may each queue this; only the first to run decides the outcome,
  // and the others just report it.
  if (_init == InitState::Done) return;
  _init = InitState::Done;
  // The key is looked at when the delay ends, so one set after InitializeSdk but before that
  // moment still counts. A key set later does not change the outcome.
  _initSucceeded = !_sdkKey.empty();
  if (!_initSucceeded) {
    engine::Log::Error(
        "AdNetworkSimulation: initialised without an SDK key, so the network refuses every load; set the key "
        "before initialising");
    return;
  }
  // Starts the banners created while loading was not yet possible. The map is walked in ad unit
  // order, not creation order, which also fixes the order of their random draws.
  for (auto& [adUnit, banner] : _banners)
    if (!banner.loaded && !banner.loading) LoadBanner(adUnit);
}

bool AdNetworkSimulation::IsInitialized() const {
  return _init == InitState::Done && _initSucceeded;
}

void AdNetworkSimulation::Load(AdFormat format, const std::string& adUnit) {
  Unit& unit = _units[{format, adUnit}];
  // Turns away a load for a unit that is loading, loaded or showing, without a report and without
  // a random draw.
  if (unit.state != AdUnitState::NotLoaded) return;
  FullscreenReports& reports = ReportsOf(format);
  // The unit stays not loaded, so the same load can be asked for again after initialisation. No
  // random draw is taken on this path.
  if (!IsInitialized()) {
    Later(0, [&reports, adUnit] {
      reports.onLoadFailed.Invoke(adUnit,
                                  ErrorInfo{AdErrorCode::NotInitialized, "the SDK is not initialised"});
    });
    return;
  }
  unit.state = AdUnitState::Loading;
  const AdNetworkSettings& s = _options.settings;
  // Both draws are always taken, so the sequence does not depend on the settings.
  const double latency = s.loadLatency * _random.Range(1.0 - s.loadLatencyJitter, 1.0 + s.loadLatencyJitter);
  const bool filled = _random.Chance(s.fillRate);
  // Made even when the load will not fill, so a failed load uses up the same draws and creative
  // number as a filled one.
  AdInfo info = NewAdInfo(format, adUnit);
  Later(latency, [this, format, adUnit, filled, info = std::move(info), &reports] {
    Unit& u = _units[{format, adUnit}];
    if (u.state != AdUnitState::Loading) return;
    // Offline is tested before the fill draw, so it is the reported reason even for a load that
    // drew no ad. In each branch the state changes before the report, which lets a failure handler
    // call Load again and not be turned away as still loading.
    if (_options.settings.offline) {
      u.state = AdUnitState::NotLoaded;
      reports.onLoadFailed.Invoke(adUnit, ErrorInfo{AdErrorCode::Offline, "no network connection"});
    } else if (!filled) {
      u.state = AdUnitState::NotLoaded;
      reports.onLoadFailed.Invoke(adUnit, ErrorInfo{AdErrorCode::NoFill, "no ad to show for this ad unit"});
    } else {
      u.state = AdUnitState::Loaded;
      u.info = info;
      reports.onLoaded.Invoke(adUnit, info);
    }
  });
}

// Uses find so that asking about an unknown unit does not add it to the map. A unit that is
// showing is not ready.
bool AdNetworkSimulation::IsReady(AdFormat format, const std::string& adUnit) const {
  auto it = _units.find({format, adUnit});
  return IsInitialized() && it != _units.end() && it->second.state == AdUnitState::Loaded;
}

AdUnitState AdNetworkSimulation::StateOf(AdFormat format, const std::string& adUnit) const {
  auto it = _units.find({format, adUnit});
  return it == _units.end() ? AdUnitState::NotLoaded : it->second.state;
}

void AdNetworkSimulation::Show(AdFormat format, const std::string& adUnit, const std::string& placement,
                               const std::string& /*customData*/) {
  FullscreenReports& reports = ReportsOf(format);
  // Copies everything it reports, because the queued item runs after Show has returned.
  auto fail = [this, &reports, adUnit](AdErrorCode code, std::string message, AdInfo info) {
    Later(0, [&reports, adUnit, code, message = std::move(message), info = std::move(info)] {
      reports.onDisplayFailed.Invoke(adUnit, ErrorInfo{code, message}, info);
    });
  };
  AdInfo emptyInfo;
  emptyInfo.adUnitIdentifier = adUnit;
  emptyInfo.format = format;
  emptyInfo.placement = placement;
  // No ad is behind these failures, so the revenue is marked as not known.
  emptyInfo.revenue = -1;
  // Tested before readiness: while any ad is on screen, a show of an unloaded unit also reports
  // AlreadyShowing. A loaded unit refused here keeps its ad and can be shown later.
  if (_showing) {
    fail(AdErrorCode::AlreadyShowing, "another full-screen ad is on screen", emptyInfo);
    return;
  }
  auto it = _units.find({format, adUnit});
  if (!IsInitialized() || it == _units.end() || it->second.state != AdUnitState::Loaded) {
    fail(AdErrorCode::AdNotReady, fmt::format("no {} ad is loaded for this ad unit", AdFormatName(format)),
         emptyInfo);
    return;
  }
  Unit& unit = it->second;
  AdInfo info = unit.info;
  info.placement = placement;
  // Drawn only once a loaded ad is about to show. A display failure uses the ad up, so the unit
  // has to be loaded again.
  if (_random.Chance(_options.settings.displayFailureRate)) {
    unit.state = AdUnitState::NotLoaded;
    fail(AdErrorCode::DisplayFailed, "the ad could not be displayed", info);
    return;
  }
  unit.state = AdUnitState::Showing;
  const AdNetworkSettings& s = _options.settings;
  // Identifies this show, so that timers queued for it can tell when another ad has taken the
  // screen.
  const uint64_t serial = ++_showSerial;
  _showing =
      ShowingAd{format, adUnit, info, Now(), s.showLength, format == AdFormat::Rewarded ? s.rewardTime : 0.0};
  // Both reports share one queue item, so the display is reported directly before its revenue.
  Later(0, [&reports, adUnit, info] {
    reports.onDisplayed.Invoke(adUnit, info);
    reports.onRevenuePaid.Invoke(adUnit, info);
  });
  if (_options.viewer == AdViewer::Automatic) {
    // The early close, its time, the click and its time are all drawn whether used or not, so the
    // outcome of one does not change how many draws follow.
    const bool early = _random.Chance(s.earlyCloseProbability);
    // An early close comes before the reward is earned (before the end for an interstitial).
    const double earlyLimit = format == AdFormat::Rewarded ? s.rewardTime : s.showLength;
    // The factor keeps the drawn delay short of the limit: with a reward time of 12 s it is at
    // most about 11.988 s.
    const double earlyAt = _random.Range(0.0, earlyLimit) * 0.999;
    const bool click = _random.Chance(s.clickProbability);
    const double closeAfter = early ? earlyAt : s.showLength;
    // Drawn within the time the ad will run, so a click is not scheduled past the planned close.
    const double clickAt = _random.Range(0.0, closeAfter);
    // If the ad was closed by other means and a second one started, the serial has moved from 1 to
    // 2 and the first ad's timers do nothing.
    auto current = [this, serial] { return _showing && _showSerial == serial; };
    if (click)
      Later(clickAt, [this, current] {
        if (current()) ClickShowingAd();
      });
    Later(closeAfter, [this, current] {
      if (current()) CloseShowingAd();
    });
  }
  // Comes last, when _showing is already filled in for the overlay to read.
  if (_presentation) _presentation->ShowFullscreen();
}

// Leaves the ad on screen, and each click gives its own report. The ad's details are copied
// because it may be closed before the item runs.
void AdNetworkSimulation::ClickShowingAd() {
  if (!_showing) return;
  FullscreenReports& reports = ReportsOf(_showing->format);
  Later(0, [&reports, adUnit = _showing->adUnit, info = _showing->info] {
    reports.onClicked.Invoke(adUnit, info);
  });
}

void AdNetworkSimulation::CloseShowingAd() {
  if (!_showing) return;
  // Taken out and cleared first, so a second close finds nothing and another ad can be shown
  // before the close has been reported.
  ShowingAd ad = std::move(*_showing);
  _showing.reset();
  _units[{ad.format, ad.adUnit}].state = AdUnitState::NotLoaded;
  if (_presentation) _presentation->HideFullscreen();
  FullscreenReports& reports = ReportsOf(ad.format);
  auto hidden = [&reports, adUnit = ad.adUnit, info = ad.info] { reports.onHidden.Invoke(adUnit, info); };
  // Closing exactly at the reward time counts, and the small tolerance absorbs rounding in the
  // subtraction. With a start at 100 s and a reward time of 12 s, a close at 112 s earns the
  // reward and one at 111.9 s does not. Interstitials never earn one.
  const bool earned = ad.format == AdFormat::Rewarded && Now() - ad.startedAt >= ad.rewardTime - 1e-9;
  if (!earned) {
    Later(0, hidden);
    return;
  }
  auto reward = [this, adUnit = ad.adUnit, info = ad.info,
                 given = Reward{_options.settings.rewardLabel, _options.settings.rewardAmount}] {
    rewarded.onReceivedReward.Invoke(adUnit, given, info);
  };
  // The order of posting decides which report is queued first; the two are separate items.
  if (_options.settings.hiddenBeforeReward) {
    Later(0, hidden);
    Later(0, reward);
  } else {
    Later(0, reward);
    Later(0, hidden);
  }
}

void AdNetworkSimulation::CreateBanner(const std::string& adUnit, BannerPosition position) {
  // For an existing ad unit try_emplace returns the old entry, so its loaded and shown flags
  // survive and only the position changes. A new banner starts hidden until ShowBanner.
  auto [it, created] = _banners.try_emplace(adUnit);
  it->second.position = position;
  if (!created) {
    engine::Log::WarningF("AdNetworkSimulation: a banner for ad unit \"{}\" exists already; moved it to {}",
                          adUnit, BannerPositionName(position));
    UpdateBannerPresentation(adUnit);
    return;
  }
  // A banner created before initialisation starts loading once the SDK is initialised.
  if (IsInitialized()) LoadBanner(adUnit);
}

// Callers make sure the banner is neither loaded nor loading. Draws latency, fill and ad details
// in the same order as a full-screen load.
void AdNetworkSimulation::LoadBanner(const std::string& adUnit) {
  _banners[adUnit].loading = true;
  const AdNetworkSettings& s = _options.settings;
  const double latency = s.loadLatency * _random.Range(1.0 - s.loadLatencyJitter, 1.0 + s.loadLatencyJitter);
  const bool filled = _random.Chance(s.fillRate);
  AdInfo info = NewAdInfo(AdFormat::Banner, adUnit);
  Later(latency, [this, adUnit, filled, info = std::move(info)] {
    Banner& b = _banners[adUnit];
    b.loading = false;
    if (_options.settings.offline || !filled) {
      const bool offline = _options.settings.offline;
      banner.onLoadFailed.Invoke(adUnit,
                                 offline ? ErrorInfo{AdErrorCode::Offline, "no network connection"}
                                         : ErrorInfo{AdErrorCode::NoFill, "no ad to show for this ad unit"});
      // Banners refresh by themselves: a failed one tries again later.
      Later(_options.settings.bannerRefresh, [this, adUnit] {
        if (!_banners[adUnit].loaded && !_banners[adUnit].loading) LoadBanner(adUnit);
      });
      return;
    }
    b.loaded = true;
    // The report goes out before the drawing is updated, so a handler that shows or hides the
    // banner is taken into account.
    banner.onLoaded.Invoke(adUnit, info);
    UpdateBannerPresentation(adUnit);
  });
}

void AdNetworkSimulation::ShowBanner(const std::string& adUnit) {
  auto it = _banners.find(adUnit);
  if (it == _banners.end()) {
    engine::Log::WarningF("AdNetworkSimulation: ShowBanner for ad unit \"{}\", which has no banner; ignored",
                          adUnit);
    return;
  }
  // Remembered even when nothing is loaded yet; the banner then appears when its load succeeds.
  it->second.shown = true;
  UpdateBannerPresentation(adUnit);
}

void AdNetworkSimulation::HideBanner(const std::string& adUnit) {
  auto it = _banners.find(adUnit);
  if (it == _banners.end()) {
    engine::Log::WarningF("AdNetworkSimulation: HideBanner for ad unit \"{}\", which has no banner; ignored",
                          adUnit);
    return;
  }
  it->second.shown = false;
  UpdateBannerPresentation(adUnit);
}

bool AdNetworkSimulation::IsBannerVisible(const std::string& adUnit) const {
  auto it = _banners.find(adUnit);
  return it != _banners.end() && it->second.shown && it->second.loaded;
}

// Expects a banner that exists, as the callers here ensure, since the index operator would
// otherwise create one.
void AdNetworkSimulation::UpdateBannerPresentation(const std::string& adUnit) {
  if (!_presentation) return;
  const Banner& b = _banners[adUnit];
  _presentation->SetBanner(adUnit, b.position, IsBannerVisible(adUnit));
}

}  // namespace sdk
