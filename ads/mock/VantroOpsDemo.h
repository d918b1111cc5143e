#pragma once
// A test screen for the ad providers. It counts interstitialPeriod seconds of game time down and
// then requests an interstitial on every frame until one has ended (requests that find no ad fail
// with code 1 and are ignored); its two buttons request an interstitial or a rewarded ad and are
// interactable from the AdReadyEvent of their type until they are pressed. Each reward adds a
// level to "Upgrade level N" and restarts the countdown; a rewarded request that finds no ad
// shows the not-ready warning, which then stays. Labels and buttons are optional.
//
// Providers keep the callbacks of a request; each callback checks that this screen is still alive.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace Vantro::Keldra::Common {

struct AdReadyEvent;

class VantroOpsDemo : public engine::MonoBehaviour {
 public:
  float interstitialPeriod = 20;  // seconds of game time between demo interstitials
  engine::Ref<engine::Button> requestInterstitialButton;
  engine::Ref<engine::Button> requestRewardedButton;
  engine::Ref<engine::Text> upgradeLevelText;
  engine::Ref<engine::Text> interstitialCounterText;
  engine::Ref<engine::Text> adNotLoadedYetText;

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  // Bound to the two buttons by data.
  void OnInterstitialRequestButtonClicked();
  void OnRewardedRequestButtonClicked();

  [[nodiscard]] float InterstitialCountdownTime() const { return interstitialCountdownTime; }
  [[nodiscard]] int CurrentLevel() const { return currentLevel; }

  static void DescribeFields(engine::Fields<VantroOpsDemo>& f);

 private:
  void OnAdReady(engine::Object* sender, AdReadyEvent e);
  void RequestInterstitial();
  void OnInterstitialEnd();
  void OnRewardedWatched();
  void OnRewardedFailed(int code);

  float interstitialCountdownTime = 0;
  int currentLevel = 0;
};

}  // namespace Vantro::Keldra::Common
