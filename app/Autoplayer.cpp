#include "app/Autoplayer.h"

#include <limits>

#include "app/GameReadout.h"
#include "debug/DebugMenu.h"
#include "debug/DebugMenuSecretTrigger.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/Find.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/rewarded/RewardedPopUp.h"
#include "game/score/OfflineEarnings.h"
#include "game/screen/UiManager.h"
#include "sdk/ads/AdPresentation.h"

namespace digest::app {
namespace {

// The game screen has been loaded for this many frames before the first press: its components
// start in the frame after the load, and the first press must find the tap-to-play state entered.
constexpr int kSettleFrames = 2;
// Seconds of game time between two looks at the screen: ten decisions a second is quicker than
// any player and keeps the autoplayer's cost per frame small in long headless runs.
constexpr double kDecisionInterval = 0.1;
// A completion that has not reached the menu's buttons after this many frames gives up.
constexpr int kCompletionFrameLimit = 120;

using Vantro::Keldra::Common::DebugMenu;
using Vantro::Keldra::Common::DebugMenuSecretTrigger;

// A press that the trigger counts: inside its radius, off the corner itself.
engine::Vector2 CornerTapAt(const DebugMenuSecretTrigger& trigger) {
  engine::Vector2 corner = DebugMenuSecretTrigger::GetPivotPosition(trigger.pivot);
  const float inward = trigger.radius * 0.35f;  // per axis: about half the radius from the corner
  const float x = corner.x > 0 ? corner.x - inward : corner.x + inward;
  const float y = corner.y > 0 ? corner.y - inward : corner.y + inward;
  return {x, y};
}

// A full-screen ad is up: it covers the debug menu too.
bool AdOverlayShown() {
  for (engine::Text* label : engine::FindObjectsByType<engine::Text>())
    if (label->gameObject()->Name() == "AdCountdown") return true;
  return false;
}

// The open menu's button whose stored click calls `method` of the menu.
engine::Button* MenuButton(const DebugMenu& menu, std::string_view method) {
  std::vector<engine::Button*> buttons;
  menu.gameObject()->GetComponentsInChildren(buttons);
  for (engine::Button* b : buttons)
    for (size_t i = 0; i < b->onClick.GetPersistentEventCount(); ++i)
      if (b->onClick.GetPersistentTarget(i) == &menu && b->onClick.GetPersistentMethodName(i) == method)
        return b;
  return nullptr;
}

}  // namespace

Autoplayer::Autoplayer(float tapsPerSecond, PressSink sink, std::optional<uint32_t> playerSeed,
                       std::optional<double> completeEveryMinutes)
    : _tapInterval(tapsPerSecond > 0 ? 1.0f / tapsPerSecond : 1.0f), _sink(std::move(sink)) {
  // xorshift32 never leaves zero; any other seed works as given.
  if (playerSeed) _player = *playerSeed != 0 ? *playerSeed : 0x9e3779b9u;
  if (completeEveryMinutes && *completeEveryMinutes > 0) {
    _completeEvery = *completeEveryMinutes * 60.0;
    _nextCompletion = *_completeEvery;
  }
}

double Autoplayer::Vary(double low, double high) {
  uint32_t& x = *_player;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return low + (high - low) * (static_cast<double>(x) / 4294967296.0);
}

Autoplayer::~Autoplayer() {
  if (_held) Send(false, *_held);
}

Vantro::Game::UiManager* Autoplayer::GameScreen() {
  return _screens.First();
}

void Autoplayer::Send(bool down, engine::Vector2 at) {
  if (_sink)
    _sink(down, at);
  else if (down)
    engine::Input::InjectPointerDown(0, at);
  else
    engine::Input::InjectPointerUp(0, at);
}

void Autoplayer::BeforeFrame() {
  if (_held) {
    Send(false, *_held);
    _held.reset();
    return;
  }
  // A full-screen ad covers the game, whatever scene is loaded.
  if (engine::Time::TimeSinceStart() >= _nextDecision && PressCloseOnShowingAd()) {
    _nextDecision = engine::Time::TimeSinceStart() + kDecisionInterval;
    return;
  }
  Vantro::Game::UiManager* screen = GameScreen();
  if (!screen) {
    _readyFrames = 0;
    return;
  }
  if (screen != _screen.Get()) {
    // A game screen loaded anew (a reload, the next level) waits for its first touch again.
    _screen = engine::Ref<Vantro::Game::UiManager>(screen);
    _readyFrames = 0;
    _started = false;
  }
  if (++_readyFrames <= kSettleFrames) return;
  double now = engine::Time::TimeSinceStart();
  if (_completion == Completion::Idle && _completeEvery && _started && now >= _nextCompletion &&
      !AdOverlayShown()) {
    _completion = Completion::TappingCorner;
    _cornerTaps = 0;
    _completionFrames = 0;
  }
  if (_completion != Completion::Idle) {
    if (StepCompletion()) return;
    _completion = Completion::Idle;
    if (_completeEvery) _nextCompletion = engine::Time::TimeSinceStart() + *_completeEvery;
    return;
  }
  if (now < _nextDecision) return;
  _nextDecision = now + (_player ? Vary(kDecisionInterval, 4 * kDecisionInterval) : kDecisionInterval);
  // Money earned while away comes first: its panel covers the screen until collected.
  if (PressCollect()) return;
  if (!_started) {
    if (PressToStart(now)) {
      _started = true;
      if (!_counts.levelStartedAt) _counts.levelStartedAt = now;
    }
    return;
  }
  if (PressOffer() || PressCheapestUpgrade(now)) return;
  PressBackground(now);
}

bool Autoplayer::TryPress(const engine::GameObject& control, Target target) {
  std::optional<engine::Vector2> at = ScreenCentreOf(control);
  if (!at || !ReachableAt(control, *at)) return false;
  Press(*at, target);
  return true;
}

void Autoplayer::Press(engine::Vector2 at, Target target) {
  Send(true, at);
  _held = at;
  ++_counts.presses;
  switch (target) {
    case Target::Start:
      break;
    case Target::Background:
      ++_counts.backgroundTaps;
      break;
    case Target::Offer:
      ++_counts.offersAccepted;
      break;
    case Target::Upgrade:
      ++_counts.purchases;
      break;
    case Target::AdClose:
      ++_counts.adsClosed;
      break;
    case Target::Collect:
      ++_counts.earningsCollected;
      break;
    case Target::Debug:
      break;
  }
}

bool Autoplayer::PressCloseOnShowingAd() {
  // The overlay's countdown tells the two kinds apart: a rewarded ad counts towards its reward
  // ("Reward in 5 s", "Reward earned. Tap Close"), an interstitial towards its end. A rewarded ad
  // is watched until it says "Tap Close"; an interstitial earns nothing and is closed at once, as
  // a player who wants back to the game does.
  // The overlay's labels and buttons are looked for among those found when the hierarchy last
  // changed (an overlay shown is an object made), not searched for on every look.
  std::optional<bool> pressed;
  _labels.ForEach([&](engine::Text* label) {
    const engine::GameObject* object = label->gameObject();
    if (object->Name() != "AdCountdown") return true;
    engine::Transform* overlay = object->transform()->parent();
    if (!overlay || overlay->gameObject()->Name() != sdk::AdPresentation::kOverlayName) return true;
    const std::string& text = label->text();
    const bool rewarded = text.find("Reward") != std::string::npos;
    if (rewarded && text.find("Tap Close") == std::string::npos) {
      pressed = false;
      return false;
    }
    _buttons.ForEach([&](engine::Button* button) {
      if (button->gameObject()->Name() == "AdClose" && button->transform()->parent() == overlay)
        pressed = button->IsInteractable() && TryPress(*button->gameObject(), Target::AdClose);
      return !pressed;
    });
    return !pressed;
  });
  return pressed.value_or(false);
}

bool Autoplayer::PressToStart(double now) {
  // Any press starts the level. A player touches the "tap to play" screen where it shows, else
  // the background.
  Vantro::Game::UiManager* screen = GameScreen();
  engine::GameObject* tutorial = screen ? screen->tutorialPanel.Get() : nullptr;
  // The panel takes no clicks itself, so the press only has to land on it.
  if (tutorial && tutorial->activeInHierarchy())
    if (std::optional<engine::Vector2> at = ScreenCentreOf(*tutorial)) {
      Press(*at, Target::Start);
      return true;
    }
  return PressBackground(now);
}

bool Autoplayer::PressCollect() {
  auto* earnings = engine::FindFirstObjectByType<Vantro::Game::OfflineEarnings>();
  if (!earnings || earnings->CurrentState() != Vantro::Game::OfflineEarnings::State::Offered) return false;
  engine::Button* collect = earnings->collectButton.Get();
  return collect && collect->IsInteractable() && TryPress(*collect->gameObject(), Target::Collect);
}

bool Autoplayer::PressOffer() {
  bool pressed = false;
  _offers.ForEach([&](RewardedPopUp* offer) {
    engine::Button* accept = offer->rewardedAcceptButton.Get();
    pressed = accept && accept->IsInteractable() && TryPress(*accept->gameObject(), Target::Offer);
    return !pressed;
  });
  return pressed;
}

bool Autoplayer::PressCheapestUpgrade(double now) {
  const UpgradeReading* best = nullptr;
  std::vector<UpgradeReading> upgrades = ReadUpgrades(_upgrades);
  // The balance as the score counter shows it, when it shows a number.
  std::optional<int> balance;
  if (Vantro::Game::UiManager* screen = GameScreen(); screen && screen->scoreCounter)
    balance = ParseLabelNumber(screen->scoreCounter->text());
  int bestPrice = std::numeric_limits<int>::max();
  for (const UpgradeReading& u : upgrades) {
    // What a player sees: a button that takes clicks, a price on its label, and a balance that
    // covers it.
    if (!u.button || !u.interactable || !u.labelPrice) continue;
    if (balance && *u.labelPrice > *balance) continue;
    if (*u.labelPrice < bestPrice) {
      bestPrice = *u.labelPrice;
      best = &u;
    }
  }
  if (!best || !TryPress(*best->button->gameObject(), Target::Upgrade)) return false;
  _counts.purchaseLog.push_back({now, best->name, bestPrice, best->price});
  return true;
}

bool Autoplayer::PressBackground(double now) {
  if (now < _nextTap) return false;
  Vantro::Game::UiManager* screen = GameScreen();
  engine::Button* background = screen ? screen->backgroundTapButton.Get() : nullptr;
  if (!background || !TryPress(*background->gameObject(), Target::Background)) return false;
  _nextTap = now + (_player ? _tapInterval * Vary(0.7, 1.3) : _tapInterval);
  return true;
}

}  // namespace digest::app

namespace digest::app {

void Autoplayer::StopCompletions(const std::string& why) {
  engine::Log::Warning("Autoplayer: " + why + "; no more levels are completed in this run.");
  _completeEvery.reset();
}

Autoplayer::MenuPress Autoplayer::PressMenuButton(std::string_view method) {
  DebugMenu* menu = engine::FindFirstObjectByType<DebugMenu>();
  if (!menu) return MenuPress::NoMenu;
  engine::Button* button = MenuButton(*menu, method);
  if (!button) {
    StopCompletions(
        fmt::format("the debug menu '{}' has no button bound to {}", menu->gameObject()->Name(), method));
    return MenuPress::NoButton;
  }
  return button->IsInteractable() && TryPress(*button->gameObject(), Target::Debug) ? MenuPress::Pressed
                                                                                    : MenuPress::NotYet;
}

bool Autoplayer::StepCompletion() {
  if (AdOverlayShown()) return true;  // an ad that came meanwhile is closed first
  if (++_completionFrames > kCompletionFrameLimit) {
    StopCompletions("the debug menu did not open, or its buttons could not be pressed");
    return false;
  }
  switch (_completion) {
    case Completion::TappingCorner: {
      DebugMenuSecretTrigger* trigger = engine::FindFirstObjectByType<DebugMenuSecretTrigger>();
      if (engine::FindFirstObjectByType<DebugMenu>()) {
        _completion = Completion::NextLevel;
        return StepCompletion();
      }
      if (!trigger) {
        StopCompletions("this run has no debug menu trigger (not a development run?)");
        return false;
      }
      if (_cornerTaps >= trigger->clickCount) return true;  // the menu opens in the frame after the last tap
      Press(CornerTapAt(*trigger), Target::Debug);
      ++_cornerTaps;
      return true;
    }
    case Completion::NextLevel:
      switch (PressMenuButton("LoadNextLevel")) {
        case MenuPress::Pressed:
          ++_counts.completionsRequested;
          _completion = Completion::Close;
          return true;
        case MenuPress::NotYet:
          return true;
        case MenuPress::NoMenu:  // closed by someone else: the next completion tries again
        case MenuPress::NoButton:
          return false;
      }
      return false;
    case Completion::Close: {
      MenuPress press = PressMenuButton("CloseDebugMenu");
      if (press == MenuPress::NotYet) return true;
      // The next level waits for its first touch, as a new level does.
      _started = false;
      return false;
    }
    case Completion::Idle:
      break;
  }
  return false;
}

}  // namespace digest::app
