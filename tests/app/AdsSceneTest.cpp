// The shipped game scene over the simulated ad network, as a player meets its ads: one ad at a
// time, and a banner that leaves the upgrade buttons free.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/facade/WaveloSDK.h"
#include "ads/mediation/MaxBannerAdManager.h"
#include "ads/mediation/MaxIntegration.h"
#include "app/Registration.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/scene/Find.h"
#include "engine/thread/MainThread.h"
#include "engine/ui/UiRect.h"
#include "framework/event_bus/EventBus.h"
#include "framework/events/AdEvents.h"
#include "game/rewarded/RewardedPopUp.h"
#include "game/screen/UiManager.h"
#include "game/upgrades/UpgradeButton.h"
#include "sdk/Services.h"
#include "sdk/ads/AdNetworkSimulation.h"
#include "sdk/services/ScriptedRemoteConfig.h"
#include "tests/support/EngineFixture.h"

namespace {

using Vantro::Game::UiManager;

// Chance is taken out of the network here: loads take a fixed 0.5 s, the fill rate is 1 and the
// display failure, early close and click rates are 0. What the tests see of ads and offers then
// follows from the game's own timing.
class AdsSceneTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    engine::EngineOptions options;
    options.assetsDir = DIGEST_ASSETS_DIR;
    MakeEngine(std::move(options));
    digest::app::RegisterAllTypes();
    digest::app::InstallStartupHooks();
    sdk::AdNetworkSettings s;
    s.initDelay = 0.1;
    s.loadLatency = 0.5;
    s.loadLatencyJitter = 0;
    s.fillRate = 1;
    s.displayFailureRate = 0;
    s.earlyCloseProbability = 0;
    s.clickProbability = 0;
    // Built and put into Services before Start, so that the startup code and the first scene
    // already find it there. The fixture keeps a share of it, which lets a test ask the same
    // network what is showing.
    network = std::make_shared<sdk::AdNetworkSimulation>(
        sdk::AdNetworkSimulation::Options{s, sdk::AdViewer::Automatic, true}, engine::MainThread::Queue());
    sdk::Services::SetAdMediation(network);
    sdk::Services::SetRemoteConfig(std::make_shared<sdk::ScriptedRemoteConfig>());
    engine->Start();
    // Runs until the game scene has a UiManager, for at most 600 frames (18.75 s). The loop also
    // ends quietly when none has come, so it proves nothing by itself about the scene being there.
    for (int i = 0; i < 600 && !engine::FindFirstObjectByType<UiManager>(); ++i) Frames(1, kDt);
    Frames(3, kDt);
  }
  void TearDown() override {
    // The engine goes first, while the network and Services still stand, since its objects may
    // reach for them as they are destroyed.
    engine.reset();
    network.reset();
    sdk::Services::Reset();
  }

  static std::vector<RewardedPopUp*> OpenOffers() {
    std::vector<RewardedPopUp*> open;
    for (RewardedPopUp* offer : engine::FindObjectsByType<RewardedPopUp>())
      if (offer->gameObject()->activeInHierarchy()) open.push_back(offer);
    return open;
  }

  // A power of two, so float holds it exactly and 32 frames add up to one second with no rounding
  // drift.
  static constexpr float kDt = 1.0f / 32;
  std::shared_ptr<sdk::AdNetworkSimulation> network;
};

// Fault mended: the periodic interstitial and the first offer both fell due a minute in, on the
// same frame, and the interstitial covered the offer for all of its ten seconds.
TEST_F(AdsSceneTest, AnInterstitialNeverCoversAnOpenOfferAndAnOfferNeverComesUpUnderAnAd) {
  int interstitials = 0, offersSeen = 0, framesBoth = 0;
  bool lastOffer = false, lastAd = false;
  // 6400 frames, which is 200 game seconds.
  for (int frame = 0; frame < 200 * 32; ++frame) {
    Frames(1, kDt);
    const bool offerOpen = !OpenOffers().empty();
    const auto& showing = network->Showing();
    const bool interstitial = showing && showing->format == sdk::AdFormat::Interstitial;
    // Counts under any full-screen ad, a rewarded one too, while the flag above is true for
    // interstitials alone.
    if (offerOpen && showing) ++framesBoth;
    // Counts beginnings, not frames: an interstitial that stays for 3 s is 96 frames but adds one.
    // The offers below are counted the same way, hence the two "last" flags carried to the next
    // frame.
    if (interstitial && !lastAd) ++interstitials;
    if (offerOpen && !lastOffer) ++offersSeen;
    lastOffer = offerOpen;
    lastAd = interstitial;
  }
  EXPECT_EQ(framesBoth, 0) << "frames on which an offer was open under a full-screen ad";
  // These lower bounds give the zero above its meaning, as it would also hold in a run where no
  // offer or no ad ever came.
  EXPECT_GE(offersSeen, 3);
  EXPECT_GE(interstitials, 2) << "the interstitials still come, after the offers";
}

// Fault mended: the banner strip at the bottom covered the lower part of the upgrade buttons.
TEST_F(AdsSceneTest, TheBannerLeavesTheUpgradeButtonsFreeAndTheLayoutReturnsWhenItIsHidden) {
  // Press and release each get a frame of their own, so the input system sees a whole tap; the
  // gameplay panel must be up after it.
  engine::Input::InjectPointerDown(0, {540, 960});
  Frames(1, kDt);
  engine::Input::InjectPointerUp(0, {540, 960});
  Frames(2, kDt);
  ASSERT_TRUE(engine::FindFirstObjectByType<UiManager>()->gameplayPanel->activeInHierarchy());
  std::vector<UpgradeButton*> buttons = engine::FindObjectsByType<UpgradeButton>();
  ASSERT_EQ(buttons.size(), 3u);
  // Reads the rectangles anew on each call, in the fixed order of the buttons found once, so two
  // results can be compared element by element.
  auto rects = [&buttons] {
    std::vector<engine::Rect> out;
    for (UpgradeButton* b : buttons)
      out.push_back(b->gameObject()->GetComponent<engine::UiRect>()->ReferenceRect());
    return out;
  };
  const std::vector<engine::Rect> before = rects();

  WaveloSDK::WaveloSDK* facade = WaveloSDK::WaveloSDK::Instance().Get();
  ASSERT_NE(facade, nullptr);
  const std::string unit = facade->maxIntegration->BannerManager()->AdUnitIdentifier();
  // The unit id comes from the facade's own banner manager, so the game takes this banner for its
  // own although the test shows it directly on the network.
  network->ShowBanner(unit);
  // One second, well past the 0.5 s load latency.
  Frames(32, kDt);
  ASSERT_TRUE(network->IsBannerVisible(unit));
  engine::GameObject* strip = nullptr;
  // The callback returns true to go on and false to stop, so the search ends at the first active
  // strip with that name.
  engine::ForEachLoaded<engine::Transform>(engine::FindInactive::Exclude, [&](engine::Transform* t) {
    if (t->gameObject()->Name() != "AdBannerStrip") return true;
    strip = t->gameObject();
    return false;
  });
  ASSERT_NE(strip, nullptr);
  const engine::Rect banner = strip->GetComponent<engine::UiRect>()->ReferenceRect();
  for (const engine::Rect& r : rects()) {
    // The comparisons are strict, so edges that only touch do not overlap: a button starting at y
    // 150 is free of a banner that ends at 150.
    const bool overlap = r.x < banner.x + banner.width && banner.x < r.x + r.width &&
                         r.y < banner.y + banner.height && banner.y < r.y + r.height;
    EXPECT_FALSE(overlap) << "a button at y " << r.y << " under a banner up to " << banner.y + banner.height;
  }

  network->HideBanner(unit);
  Frames(2, kDt);
  EXPECT_EQ(rects(), before) << "with the banner hidden the buttons are back in their places";
}

}  // namespace
