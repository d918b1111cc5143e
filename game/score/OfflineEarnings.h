#pragma once
// Money the tracks earned while the game was closed, offered on a "Welcome back" panel.
//
// When the game screen starts on a save with a balance and the time of its last commit (the
// store's commit stamp), and the shared configuration switches it on: as soon as the level's tracks
// have started it works out what they would have earned over the time away (EarningRate: each
// track's food rate from its stored interval, fed tracks included, times its checkpoints, times
// its spawner's stored payout), scales it by `share`, pays at most capSeconds of it, and shows
// `panel` with the amount. Collect credits it; the x2 button asks for a rewarded ad and credits
// twice as much once it has been watched. A clock that moved backwards, an absence shorter than
// minimumSeconds or an amount under 1 pays nothing and shows nothing. If the panel is still up
// when the game quits or the screen goes, the amount is credited then: nothing is lost.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace Vantro::Game {
namespace Core {
struct OfflineEarningsSettings;
}

class OfflineEarnings : public engine::MonoBehaviour {
 public:
  // How long the level's tracks may take to appear before there is nothing to pay.
  static constexpr double kWaitForTracksSeconds = 15;

  enum class State {
    Waiting,  // an absence to pay, the tracks not started yet
    Offered,  // the panel is up
    Done,     // paid, or nothing to pay
  };

  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Text> amountLabel;
  std::string amountFormat = "+{0}";             // the amount in the short form (Utils::FormatNumber)
  engine::Ref<engine::Text> awayLabel;           // optional
  std::string awayFormat = "You were away {0}";  // "2 h 5 min", "45 min"
  engine::Ref<engine::Button> collectButton;
  engine::Ref<engine::Button> doubleButton;  // optional: x2 for a rewarded ad

  [[nodiscard]] State CurrentState() const { return _state; }
  [[nodiscard]] int Amount() const { return _amount; }
  // Seconds between the last save and this start (negative: the clock moved backwards); 0 when
  // there was nothing to compare.
  [[nodiscard]] double AwaySeconds() const { return _awaySeconds; }

  // What the started tracks of the loaded scenes earn per second on their own.
  [[nodiscard]] static double EarningRate();
  // The seconds of an absence that pay: none backwards or under the minimum, at most the cap.
  [[nodiscard]] static double PaidSeconds(double awaySeconds, const Core::OfflineEarningsSettings& settings);
  // "2 h 5 min", "45 min", "under a minute".
  [[nodiscard]] static std::string AwayText(double seconds);

  // Credits the amount times `multiplier` and closes the panel; only while it is offered.
  void Collect(int multiplier = 1);
  // Asks for a rewarded ad; a watched ad collects twice the amount, anything else leaves the
  // panel up.
  void CollectDoubled();

  void Start() override;
  void Update() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  static void DescribeFields(engine::Fields<OfflineEarnings>& f);

 private:
  void OnCollectClicked() { Collect(1); }
  void Credit(int multiplier, bool throughScore);
  void Offer();

  State _state = State::Done;
  double _awaySeconds = 0;
  double _paidSeconds = 0;
  double _share = 1;
  double _waited = 0;
  int _amount = 0;
  bool _adPending = false;
  engine::Ref<engine::Button> _listenedCollect;
  engine::Ref<engine::Button> _listenedDouble;
};

}  // namespace Vantro::Game
