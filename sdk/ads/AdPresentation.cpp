/*
 * Draws the simulated ads as engine UI: one tracked full-screen overlay and one strip per banner
 * ad unit. ShowFullscreen builds the overlay from the network's showing ad, and its buttons pass
 * taps back to the network instead of changing anything here. AdOverlayView then rewrites the
 * countdown from that same showing ad, and HideFullscreen takes the overlay down. SetBanner builds
 * a strip the first time it is to be visible, then moves, shows or hides that same object. Objects
 * are held through Refs, so one already destroyed elsewhere reads as null.
 */
#include "sdk/ads/AdPresentation.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Lifetime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSafeArea.h"
#include "sdk/ads/AdNetworkSimulation.h"

namespace sdk {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

GameObject* MakeCanvas(const char* name, int order) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<engine::UiRect>();
  go->AddComponent<engine::Canvas>()->SetSortingOrder(order);
  engine::DontDestroyOnLoad(go);
  return go;
}

// A control anchored at `anchor` (fractions of the parent) with its pivot there, offset by `offset`.
GameObject* MakeControl(const char* name, GameObject* parent, Vector2 anchor, Vector2 offset, Vector2 size) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  auto* rect = go->AddComponent<engine::UiRect>();
  // With the pivot equal to the anchor, the offset is measured between matching corners: anchor
  // {1, 1} and offset {-40, -40} put the control's top right corner 40 units in from the parent's.
  rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
  rect->anchoredPosition = offset;
  rect->sizeDelta = size;
  return go;
}

// Stretched over the whole parent.
GameObject* MakeFill(const char* name, GameObject* parent) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  auto* rect = go->AddComponent<engine::UiRect>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->sizeDelta = {0, 0};
  return go;
}

engine::Text* AddText(GameObject* go, std::string text, int size, Color color,
                      engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter) {
  auto* label = go->AddComponent<engine::Text>();
  label->SetText(std::move(text));
  label->SetFontSize(size);
  label->SetColor(color);
  label->SetAlignment(alignment);
  return label;
}

void DestroyNow(const engine::Ref<GameObject>& go) {
  if (GameObject* object = go.Get()) engine::DestroyImmediate(object);
}

const Color kCurtain{0.07f, 0.07f, 0.09f, 0.97f};
const Color kLabelYellow{0.98f, 0.80f, 0.18f, 1.0f};

}  // namespace

AdPresentation::~AdPresentation() {
  // Destroyed immediately, because the overlay's view and buttons hold a raw pointer to the
  // network and must not run again once it is going away.
  DestroyNow(_overlay);
  for (auto& [unit, banner] : _banners) DestroyNow(banner);
}

void AdPresentation::ShowFullscreen() {
  const auto& showing = _network->Showing();
  if (!showing) return;
  DestroyNow(_overlay);
  GameObject* root = MakeCanvas(kOverlayName, kOverlaySortingOrder);
  _overlay = root;
  // Game code that polls the pointer must not see taps on the ad either, nor the close tap.
  engine::Input::CapturePointer(root);

  // The body: covers everything beneath it; a tap on it is a click on the ad.
  GameObject* body = MakeFill("AdBody", root);
  body->AddComponent<engine::Image>()->SetColor(kCurtain);
  AdNetworkSimulation* network = _network;
  body->AddComponent<engine::Button>()->onClick.AddListener([network] { network->ClickShowingAd(); });

  const bool rewardedAd = showing->format == AdFormat::Rewarded;
  AddText(MakeControl("AdTitle", root, {0.5f, 0.5f}, {0, 260}, {1000, 140}),
          rewardedAd ? "Simulated rewarded ad" : "Simulated interstitial ad", 64, Color::White());
  AddText(MakeControl("AdUnit", root, {0.5f, 0.5f}, {0, 150}, {1000, 60}),
          fmt::format("{} - {}", showing->info.networkName, showing->adUnit), 32,
          Color{0.7f, 0.7f, 0.75f, 1});
  engine::Text* countdown =
      AddText(MakeControl("AdCountdown", root, {0.5f, 0.5f}, {0, -40}, {1000, 100}), "", 48, kLabelYellow);

  GameObject* label = MakeControl("AdLabel", root, {0, 1}, {40, -40}, {120, 70});
  label->AddComponent<engine::Image>()->SetColor(kLabelYellow);
  AddText(MakeFill("AdLabelText", label), "Ad", 40, Color::Black());

  GameObject* close = MakeControl("AdClose", root, {1, 1}, {-40, -40}, {240, 110});
  close->AddComponent<engine::Image>()->SetColor(Color{0.25f, 0.25f, 0.3f, 1});
  close->AddComponent<engine::Button>()->onClick.AddListener([network] { network->CloseShowingAd(); });
  AddText(MakeFill("AdCloseText", close), "Close", 44, Color::White());

  auto* view = root->AddComponent<AdOverlayView>();
  view->network = network;
  view->countdown = countdown;
  countdown->SetText(AdOverlayView::CountdownText(*showing, AdNetworkSimulation::Now(),
                                                  network->Viewer() == AdViewer::Automatic));
}

void AdPresentation::HideFullscreen() {
  if (GameObject* overlay = _overlay.Get()) {
    engine::Input::ReleasePointer(overlay);
    engine::Destroy(overlay);
  }
  // Dropped at once, though the object lives until the end of the frame: Overlay() reads null
  // straight away, and a ShowFullscreen in the same frame cannot destroy the old overlay
  // immediately while its close button's handler is still running.
  _overlay.Reset();
}

GameObject* AdPresentation::BannerObject(const std::string& adUnit) const {
  auto it = _banners.find(adUnit);
  return it == _banners.end() ? nullptr : it->second.Get();
}

void AdPresentation::SetBanner(const std::string& adUnit, BannerPosition position, bool visible) {
  engine::Ref<GameObject>& slot = _banners[adUnit];
  // Hiding a unit that has no strip builds nothing; the empty entry left in the map still makes
  // BannerObject return null.
  if (!slot && !visible) return;
  if (!slot) {
    GameObject* root = MakeCanvas("AdBanner", kBannerSortingOrder);
    GameObject* strip = MakeControl("AdBannerStrip", root, {0.5f, 0}, {0, 0}, {900, kBannerHeight});
    strip->AddComponent<engine::Image>()->SetColor(Color{0.93f, 0.93f, 0.95f, 1});
    AddText(MakeFill("AdBannerText", strip), "Simulated banner ad", 40, Color{0.2f, 0.2f, 0.25f, 1});
    GameObject* label = MakeControl("AdBannerLabel", strip, {0, 1}, {0, 0}, {70, 44});
    label->AddComponent<engine::Image>()->SetColor(kLabelYellow);
    AddText(MakeFill("AdBannerLabelText", label), "Ad", 28, Color::Black());
    slot = root;
  }
  GameObject* root = slot.Get();
  // Rows top, centre, bottom; columns left, centre, right, as the position's value counts them
  // (Centered, CenterLeft and CenterRight make the middle row).
  static constexpr float kRow[] = {1, 1, 1, 0.5f, 0.5f, 0.5f, 0, 0, 0};
  // Both tables are indexed by the position's value: 7 gives column 0.5 and row 0, the bottom
  // centre, while 3 gives 0.5 and 0.5, since the centre comes before its left and right
  // neighbours.
  static constexpr float kColumn[] = {0, 0.5f, 1, 0.5f, 0, 1, 0, 0.5f, 1};
  const int index = static_cast<int>(position);
  // A value outside the nine positions falls back to the bottom centre.
  const Vector2 anchor = index >= 0 && index < 9 ? Vector2{kColumn[index], kRow[index]} : Vector2{0.5f, 0};
  // The strip is the only object parented directly to the root, so it is child 0; it must stay
  // first if the root gains other children.
  GameObject* strip =
      root->transform()->childCount() > 0 ? root->transform()->GetChild(0)->gameObject() : nullptr;
  if (strip)
    if (auto* rect = strip->GetComponent<engine::UiRect>())
      rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
  root->SetActive(visible);
  // A strip on the bottom row keeps its height for itself: the interface beneath moves up out of it.
  engine::ScreenReserve::SetBottom(root, visible && anchor.y == 0 ? kBannerHeight : 0);
}

// For a rewarded ad with rewardTime 5 and length 8, 3.2 s elapsed reads "Reward in 2 s", 6 s reads
// "Reward earned. Ad ends in 2 s", and from 8 s on the closing text shows. The reward test comes
// first, so a rewarded ad counts down to its reward before it counts down to its end.
std::string AdOverlayView::CountdownText(const ShowingAd& ad, double now, bool automatic) {
  const double elapsed = now - ad.startedAt;
  // Rounds up, so 0.3 s left still reads 1; the small subtraction keeps floating-point noise such
  // as 3.0000000001 from reading 4.
  auto seconds = [](double s) { return static_cast<long>(std::ceil(std::max(0.0, s) - 1e-9)); };
  if (ad.format == AdFormat::Rewarded && elapsed < ad.rewardTime)
    return fmt::format("Reward in {} s", seconds(ad.rewardTime - elapsed));
  if (elapsed < ad.length) {
    const char* done = ad.format == AdFormat::Rewarded ? "Reward earned. " : "";
    return fmt::format("{}Ad ends in {} s", done, seconds(ad.length - elapsed));
  }
  if (automatic) return "Ad ended";
  return ad.format == AdFormat::Rewarded ? "Reward earned. Tap Close" : "Tap Close to go back to the game";
}

void AdOverlayView::Update() {
  if (!network) return;
  const auto& showing = network->Showing();
  // The Ref is typed to the base MonoBehaviour, hence the cast; it gives null once the label is
  // gone, and the update is skipped.
  auto* text = dynamic_cast<engine::Text*>(countdown.Get());
  if (!showing || !text) return;
  text->SetText(
      CountdownText(*showing, AdNetworkSimulation::Now(), network->Viewer() == AdViewer::Automatic));
}

}  // namespace sdk
