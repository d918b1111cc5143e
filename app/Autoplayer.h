#pragma once
// A greedy player that plays through the input system only: it looks at the screen (the controls'
// state and labels) and presses the primary pointer at the controls' screen positions, as a finger
// would. Call BeforeFrame before every engine step.
//
// Each press lasts one frame: pressed before one frame, released at the same place before the next.
// Between presses it chooses, in this order: Collect on the welcome-back panel of money earned while
// away, Close on the ad network's full-screen ad (a rewarded ad once it says it has ended, so it is
// watched to its end; an interstitial at once), the first press of the game screen, on the
// tap-to-play panel (which starts the level), accept on an open rewarded offer, the cheapest upgrade whose
// button takes clicks and whose label's price the score counter covers, and a tap on the background
// every 1/tapsPerSecond game seconds. A press goes only where nothing covers the control.
//
// With a player seed it plays like one of many players: each look at the screen comes 0.1 to 0.4
// game seconds after the last, and each background tap 0.7 to 1.3 tap intervals after the last,
// drawn from a generator of its own (the game's random numbers are not touched). Without one it
// looks every 0.1 s and taps at the exact rate.
//
// With completeEveryMinutes (development runs, which have the debug menu) it completes a level every
// that many game minutes, as a tester would: it taps the debug trigger's corner as often as the
// trigger asks, one press a frame, then presses the open menu's button bound to LoadNextLevel and
// then the one bound to CloseDebugMenu. The menu pauses the game, so these steps go by frames, not
// game time. A run without a trigger, or a menu without those buttons, is reported once and the
// completions stop.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/scene/FoundObjects.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine
namespace Vantro::Game {
class UiManager;
}
class RewardedPopUp;
class UpgradeButton;

namespace digest::app {

class Autoplayer {
 public:
  // A press on an upgrade button, with what its label showed.
  struct Purchase {
    double gameSeconds = 0;
    std::string upgrade;
    int price = 0;  // as the label showed it (a short form such as "1.4K" is rounded)
    int cost = 0;   // the price the button holds
  };
  struct Counts {
    long presses = 0;
    long backgroundTaps = 0;               // presses on the background after the level started
    long purchases = 0;                    // presses on an upgrade button
    long offersAccepted = 0;               // presses on an offer's accept button
    long adsClosed = 0;                    // presses on a full-screen ad's Close button
    long earningsCollected = 0;            // presses on the welcome-back panel's Collect
    long completionsRequested = 0;         // presses on the debug menu's next-level button
    std::optional<double> levelStartedAt;  // game seconds of the first press of the first screen
    std::vector<Purchase> purchaseLog;
  };

  // How a press reaches the game: by default straight into engine::Input; in a window, through the
  // window's own events, as a player's click (desktop::QueueMouseButton).
  using PressSink = std::function<void(bool down, engine::Vector2 at)>;

  explicit Autoplayer(float tapsPerSecond = 4.0f, PressSink sink = {},
                      std::optional<uint32_t> playerSeed = std::nullopt,
                      std::optional<double> completeEveryMinutes = std::nullopt);
  // Releases a press still held, so no control is left pressed.
  ~Autoplayer();
  Autoplayer(const Autoplayer&) = delete;
  Autoplayer& operator=(const Autoplayer&) = delete;

  void BeforeFrame();

  [[nodiscard]] const Counts& counts() const { return _counts; }
  [[nodiscard]] bool LevelStarted() const { return _started; }

 private:
  enum class Target { Start, Background, Offer, Upgrade, AdClose, Collect, Debug };
  // Where a completion through the debug menu stands.
  enum class Completion { Idle, TappingCorner, NextLevel, Close };
  // Presses at the control's centre when nothing covers it there.
  bool TryPress(const engine::GameObject& control, Target target);
  bool PressCollect();
  void Press(engine::Vector2 at, Target target);
  void Send(bool down, engine::Vector2 at);
  bool PressCloseOnShowingAd();
  bool PressToStart(double now);
  bool PressOffer();
  bool PressCheapestUpgrade(double now);
  bool PressBackground(double now);
  // One step of a completion; false once it is over (done or given up).
  bool StepCompletion();
  enum class MenuPress { Pressed, NotYet, NoMenu, NoButton };
  MenuPress PressMenuButton(std::string_view method);
  void StopCompletions(const std::string& why);
  // A draw in [low, high) of the player's own generator.
  double Vary(double low, double high);
  // The game screen's controller, found, never made (Instance() would create one on the splash).
  Vantro::Game::UiManager* GameScreen();

  float _tapInterval;
  PressSink _sink;
  std::optional<uint32_t> _player;               // the player generator's state (xorshift32), when varying
  std::optional<engine::Vector2> _held;          // where the pointer is held down
  engine::Ref<Vantro::Game::UiManager> _screen;  // the game screen being played
  // What it looks at, found again only when the scenes' hierarchy changed, not every frame.
  engine::FoundObjects<Vantro::Game::UiManager> _screens;
  engine::FoundObjects<RewardedPopUp> _offers;
  engine::FoundObjects<UpgradeButton> _upgrades;
  engine::FoundObjects<engine::Text> _labels;
  engine::FoundObjects<engine::Button> _buttons;
  int _readyFrames = 0;  // frames the game screen has been there
  bool _started = false;
  double _nextTap = 0;
  double _nextDecision = 0;              // a player looks at the screen a few times a second, not every frame
  std::optional<double> _completeEvery;  // game seconds between completions
  double _nextCompletion = 0;
  Completion _completion = Completion::Idle;
  int _cornerTaps = 0;        // taps of the current completion so far
  int _completionFrames = 0;  // frames the current completion has taken
  Counts _counts;
};

}  // namespace digest::app
