#pragma once
// What the simulated network puts on screen, drawn by the engine's UI like any canvas: while a
// full-screen ad shows, an overlay over everything (title, countdown, a close button, an "ad"
// label) whose full-screen body takes every pointer, so nothing beneath it can be tapped; a tap on
// the body is a click on the ad. While it shows it holds the engine's pointer capture, so code that
// polls the pointer sees none of those taps either, up to and including the frame it closes in. Banners are
// strips at their positions, under the overlay.
//
// Owned by its AdNetworkSimulation, which it calls back from the overlay's controls; its objects
// survive scene loads and go with it. Main thread only.
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "sdk/ads/AdMediation.h"

namespace sdk {

class AdNetworkSimulation;

class AdPresentation {
 public:
  static constexpr int kOverlaySortingOrder = 30000;
  static constexpr int kBannerSortingOrder = 29000;
  static constexpr float kBannerHeight = 150;  // reference units; reserved at the bottom while shown there
  static constexpr const char* kOverlayName = "AdOverlay";

  explicit AdPresentation(AdNetworkSimulation* network) : _network(network) {}
  ~AdPresentation();
  AdPresentation(const AdPresentation&) = delete;
  AdPresentation& operator=(const AdPresentation&) = delete;

  // Builds the overlay for the network's showing ad.
  void ShowFullscreen();
  // Removes it at the end of the frame (it may be its own close button that asks).
  void HideFullscreen();
  void SetBanner(const std::string& adUnit, BannerPosition position, bool visible);

  [[nodiscard]] engine::GameObject* Overlay() const { return _overlay.Get(); }
  [[nodiscard]] engine::GameObject* BannerObject(const std::string& adUnit) const;

 private:
  AdNetworkSimulation* _network;
  engine::Ref<engine::GameObject> _overlay;
  std::map<std::string, engine::Ref<engine::GameObject>> _banners;
};

// The countdown of the overlay, kept current each frame from the network's showing ad.
class AdOverlayView final : public engine::MonoBehaviour {
 public:
  void Update() override;
  [[nodiscard]] static std::string CountdownText(const struct ShowingAd& ad, double now, bool automatic);

  AdNetworkSimulation* network = nullptr;        // outlives this view: the presentation destroys it first
  engine::Ref<engine::MonoBehaviour> countdown;  // the Text to keep current
};

}  // namespace sdk
