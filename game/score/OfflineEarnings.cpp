/*
 * Pays for the time away, moving from Waiting to Offered to Done. Start works out from the last
 * save's time stamp how many seconds count. Update holds the offer back until the tracks have
 * started, because EarningRate reads them, and Offer turns rate, seconds and share into a whole
 * amount and opens the panel. Credit is the one place that pays; it leaves Offered first, so a
 * click, an ad answer, quitting and destruction cannot pay the same amount twice.
 */
#include "game/score/OfflineEarnings.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/Find.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/event_bus/EventBus.h"
#include "framework/events/AdEvents.h"
#include "game/digestion/Bowel.h"
#include "game/payout/SplineNumberSpawner.h"
#include "game/score/SaturatingMath.h"
#include "game/score/ScoreManager.h"
#include "game/screen/GameConfig.h"
#include "utility/Utils.h"

namespace Vantro::Game {

namespace {

using Click = engine::Delegate<void()>;
using Vantro::Keldra::Common::RewardedRequestedEvent;
using Vantro::Keldra::Common::EventBus::EventBus;

// Formats with one argument; a format that cannot take it gives the plain text, once reported.
std::string FormatOne(const std::string& format, const std::string& value, const char* what) {
  // The format is parsed at run time, so a bad one throws here: "{1}" asks for an argument that is
  // not there, and "{:d}" does not fit a string.
  try {
    return fmt::vformat(format, fmt::make_format_args(value));
  } catch (const fmt::format_error& error) {
    engine::Log::ErrorF("OfflineEarnings: {} \"{}\" cannot show \"{}\" ({})", what, format, value,
                        error.what());
    return value;
  }
}

}  // namespace

// Money per second: for each running track, the food arriving per second times its checkpoints
// times the payout per checkpoint. One food every 2 s, 3 checkpoints and a payout of 4 add 0.5 * 3
// * 4 = 6. Tracks that have not started are left out, so the result depends on when it is called.
double OfflineEarnings::EarningRate() {
  std::vector<Bowel*> tracks;
  engine::ForEachLoaded<Bowel>(engine::FindInactive::Exclude, [&](Bowel* t) {
    if (t->enabled() && t->HasStarted()) tracks.push_back(t);
    return true;
  });
  // A track hands its food to the last track naming it as the one before (as the tracks wire it).
  std::unordered_map<const Bowel*, const Bowel*> follower;
  for (const Bowel* t : tracks)
    if (const Bowel* before = t->bowelBefore.Get()) follower[before] = t;
  // At most one food a frame arrives: an interval below a frame counts as a frame.
  const double frameRate =
      std::max(1, engine::Application::TargetFrameRate() > 0 ? engine::Application::TargetFrameRate() : 60);
  // Food per second that the track makes itself: an interval of 0.5 s gives 2. A zero, negative or
  // non-finite interval gives the frame rate, so the division never sees zero.
  auto own = [&](const Bowel* t) {
    if (!t->generateFood) return 0.0;
    const double interval = t->foodAddingTimeInterval;
    return std::isfinite(interval) && interval > 1.0 / frameRate ? 1.0 / interval : frameRate;
  };
  // Adds the track's own food to that of the tracks feeding it. In a chain of three making 0.5, 0
  // and 0.25 a second, the second receives 0.5 and the third 0.75.
  auto arrival = [&](const Bowel* t) {
    double rate = 0;
    // Up the chain of feeding tracks; a loop in it ends after every track has been counted once.
    for (size_t hops = 0; t && hops <= tracks.size(); ++hops) {
      rate += own(t);
      const Bowel* before = t->bowelBefore.Get();
      // The chain ends where there is no track before, where that track's food goes to another
      // one, or where it is not among the running tracks. The lookup adds no entry, because t
      // itself names `before`.
      if (!before || follower[before] != t || std::find(tracks.begin(), tracks.end(), before) == tracks.end())
        break;
      t = before;
    }
    return rate;
  };
  double total = 0;
  for (const Bowel* t : tracks) {
    const SplineNumberSpawner* spawner = t->numberSpawner.Get();
    // Skipping a payout of zero or less also keeps one track from lowering the total of the
    // others.
    if (!spawner || spawner->scoreIncrease <= 0) continue;
    total += arrival(t) * static_cast<double>(t->checkPointArrays.size()) * spawner->scoreIncrease;
  }
  return total;
}

// With a minimum of 300 and a cap of 7200, 200 s away gives 0, 300 gives 300 and 10000 gives 7200.
// A negative time, from a clock set back, is below the minimum, which is taken as at least 0. A
// non-finite cap pays nothing.
double OfflineEarnings::PaidSeconds(double awaySeconds, const Core::OfflineEarningsSettings& settings) {
  if (!std::isfinite(awaySeconds) || awaySeconds < std::max(0.0f, settings.minimumSeconds)) return 0;
  const double cap = std::isfinite(settings.capSeconds) ? std::max(0.0f, settings.capSeconds) : 0.0;
  return std::min(awaySeconds, cap);
}

// Whole minutes, rounded down: 59 s gives "under a minute", 3600 s "1 h" and 5430 s "1 h 30 min".
std::string OfflineEarnings::AwayText(double seconds) {
  const auto minutes = static_cast<long long>(std::max(0.0, seconds) / 60);
  if (minutes < 1) return "under a minute";
  if (minutes < 60) return fmt::format("{} min", minutes);
  if (minutes % 60 == 0) return fmt::format("{} h", minutes / 60);
  return fmt::format("{} h {} min", minutes / 60, minutes % 60);
}

void OfflineEarnings::Start() {
  if (engine::GameObject* shown = panel.Get()) shown->SetActive(false);
  if (engine::Button* b = collectButton.Get()) {
    b->onClick.AddListener(Click::Bind<&OfflineEarnings::OnCollectClicked>(this));
    _listenedCollect = collectButton;
  }
  if (engine::Button* b = doubleButton.Get()) {
    b->onClick.AddListener(Click::Bind<&OfflineEarnings::CollectDoubled>(this));
    _listenedDouble = doubleButton;
  }
  // Done is the outcome of every early return below; only a positive time and share lead on to
  // Waiting.
  _state = State::Done;
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) return;
  // Taken whatever happens next: one absence is weighed once per session.
  const std::optional<double> savedAt = engine->Store().TakePreviousCommitStamp();
  const Core::OfflineEarningsSettings* settings = nullptr;
  try {
    settings = &Core::GameConfig::Instance().Shared().offlineEarnings;
  } catch (const std::exception&) {
    return;  // no game configuration registered: nothing is configured to pay
  }
  if (!settings->enabled || !savedAt || !engine::PlayerPrefs::HasKey(ScoreManager::kMoneyKey)) return;
  _awaySeconds = engine->WallClock().SecondsSinceEpoch() - *savedAt;
  _paidSeconds = PaidSeconds(_awaySeconds, *settings);
  // Held to 0..1, so time away earns at most the full rate; a non-finite share counts as 0.
  _share = std::isfinite(settings->share) ? std::clamp(settings->share, 0.0f, 1.0f) : 0.0;
  if (_awaySeconds < 0)
    engine::Log::InfoF("OfflineEarnings: the clock is {:.0f} s behind the last save; nothing is paid",
                       -_awaySeconds);
  if (_paidSeconds <= 0 || _share <= 0) return;
  _state = State::Waiting;
}

void OfflineEarnings::Update() {
  if (_state != State::Waiting) return;
  bool started = false, waiting = false;
  engine::ForEachLoaded<Bowel>(engine::FindInactive::Exclude, [&](Bowel* t) {
    if (!t->enabled()) return true;
    (t->HasStarted() ? started : waiting) = true;
    return true;
  });
  // A track still to start would be missing from the rate, so one is enough to hold the offer
  // back. With no enabled track `started` stays false and the wait runs to its limit.
  if (started && !waiting) {
    Offer();
    return;
  }
  // Unscaled, so the wait also ends while game time stands still.
  _waited += engine::Time::UnscaledDeltaTime();
  if (_waited > kWaitForTracksSeconds) {
    engine::Log::Info("OfflineEarnings: no tracks started; nothing is paid for the time away");
    _state = State::Done;
  }
}

void OfflineEarnings::Offer() {
  const double rate = EarningRate();
  const double earned = std::floor(rate * _paidSeconds * _share);
  // Compared as a double before the cast, since converting a double too large for int is
  // undefined. Rounding down happens first: 0.5 a second for 101 s at a share of 0.5 is 25.25 and
  // pays 25.
  _amount = earned >= INT_MAX ? INT_MAX : static_cast<int>(std::max(0.0, earned));
  engine::Log::InfoF("OfflineEarnings: away {:.0f} s, {:.0f} s of it paid at {:.3f} a second: {}",
                     _awaySeconds, _paidSeconds, rate * _share, _amount);
  if (_amount < 1) {
    _state = State::Done;
    return;
  }
  // Credit and CollectDoubled act only in this state, so it is set before the panel can be
  // clicked.
  _state = State::Offered;
  using Vantro::Keldra::Common::Utility::Utils;
  if (engine::Text* text = amountLabel.Get())
    text->SetText(FormatOne(amountFormat, Utils::FormatNumber(_amount), "amountFormat"));
  if (engine::Text* text = awayLabel.Get())
    text->SetText(FormatOne(awayFormat, AwayText(_awaySeconds), "awayFormat"));
  if (engine::GameObject* shown = panel.Get()) shown->SetActive(true);
}

void OfflineEarnings::Collect(int multiplier) {
  Credit(multiplier, true);
}

void OfflineEarnings::Credit(int multiplier, bool throughScore) {
  if (_state != State::Offered) return;
  _state = State::Done;
  // Widened before multiplying: 2000000000 doubled is 4000000000, which fits here and is then cut
  // to INT_MAX. A multiplier below 1 counts as 1.
  const long long product = static_cast<long long>(_amount) * std::max(1, multiplier);
  const int credit = product >= INT_MAX ? INT_MAX : static_cast<int>(product);
  // Found, never made. On the way out (quit, the screen going) the screen is not updated: the
  // store, which the score manager keeps equal to its balance, takes the money.
  auto* scores =
      throughScore ? engine::FindFirstObjectByType<ScoreManager>(engine::FindInactive::Include) : nullptr;
  if (scores)
    scores->ChangeScoreCount(credit);
  else
    engine::PlayerPrefs::SetInt(
        ScoreManager::kMoneyKey,
        SaturatingAdd(engine::PlayerPrefs::GetInt(ScoreManager::kMoneyKey, 0), credit));
  engine::Log::InfoF("OfflineEarnings: collected {}{}", credit, multiplier > 1 ? " (doubled by an ad)" : "");
  if (engine::GameObject* shown = panel.Get()) shown->SetActive(false);
}

void OfflineEarnings::CollectDoubled() {
  // One ad request at a time. If the amount is paid another way while the ad runs, a later success
  // finds Done and Credit pays nothing more.
  if (_state != State::Offered || _adPending) return;
  _adPending = true;
  // The ad side keeps these after the emission, possibly beyond this component's life.
  engine::Ref<OfflineEarnings> self(this);
  EventBus<RewardedRequestedEvent>::Emit(this, RewardedRequestedEvent(
                                                   [self] {
                                                     if (OfflineEarnings* o = self.Get()) {
                                                       o->_adPending = false;
                                                       o->Collect(2);
                                                     }
                                                   },
                                                   [self] {
                                                     // A cancelled ad, like a failed one, leaves the
                                                     // offer open, so the player can try again or collect
                                                     // the plain amount.
                                                     if (OfflineEarnings* o = self.Get())
                                                       o->_adPending = false;
                                                   },
                                                   [self](int) {
                                                     if (OfflineEarnings* o = self.Get())
                                                       o->_adPending = false;
                                                   }));
}

// An offer still open at quit is paid undoubled, straight to the store. If OnDestroy follows, it
// finds Done and only leaves the buttons.
void OfflineEarnings::OnApplicationQuit() {
  Credit(1, false);
}

void OfflineEarnings::OnDestroy() {
  Credit(1, false);
  if (engine::Button* b = _listenedCollect.Get())
    b->onClick.RemoveListener(Click::Bind<&OfflineEarnings::OnCollectClicked>(this));
  if (engine::Button* b = _listenedDouble.Get())
    b->onClick.RemoveListener(Click::Bind<&OfflineEarnings::CollectDoubled>(this));
}

void OfflineEarnings::DescribeFields(engine::Fields<OfflineEarnings>& f) {
  f.Add("panel", &OfflineEarnings::panel)
      .Add("amountLabel", &OfflineEarnings::amountLabel)
      .Add("amountFormat", &OfflineEarnings::amountFormat)
      .Add("awayLabel", &OfflineEarnings::awayLabel)
      .Add("awayFormat", &OfflineEarnings::awayFormat)
      .Add("collectButton", &OfflineEarnings::collectButton)
      .Add("doubleButton", &OfflineEarnings::doubleButton);
}

}  // namespace Vantro::Game
