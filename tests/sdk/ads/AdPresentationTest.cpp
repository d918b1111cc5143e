/*
 * Checks what the player sees and touches while the simulated network shows ads. The fixture
 * starts a network whose ads are closed by a person, and tests find the overlay, countdown and
 * banner objects by name in the loaded scenes. Pointer and touch events are injected between
 * frames to show that taps on a full-screen ad reach neither the game's button nor code that polls
 * the input. Banner tests compare the strip's anchors and the screen height it reserves.
 */
#include "sdk/ads/AdPresentation.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/scene/Find.h"
#include "engine/thread/MainThread.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSafeArea.h"
#include "sdk/ads/AdNetworkSimulation.h"
#include "tests/sdk/ads/AdTranscript.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using sdk::AdNetworkSimulation;

namespace {

// The first active object of that name in the loaded scenes.
GameObject* FindActive(const std::string& name) {
  GameObject* found = nullptr;
  ForEachLoaded<Transform>(FindInactive::Exclude, [&](Transform* t) {
    // Returning true continues the search and false ends it, so the first match is kept.
    if (t->gameObject()->Name() != name) return true;
    found = t->gameObject();
    return false;
  });
  return found;
}

// Game code that polls the pointer itself (tap to play): counts the presses and fingers it sees.
class PointerPoller final : public MonoBehaviour {
 public:
  // Reads the input directly and not through the UI, so an overlay that merely covered the buttons
  // would not stop these counts from rising.
  void Update() override {
    if (Input::GetMouseButtonDown(0)) ++presses;
    if (Input::GetMouseButtonUp(0)) ++releases;
    for (const Touch& t : Input::Touches())
      if (t.phase == TouchPhase::Began) ++fingers;
  }
  int presses = 0, releases = 0, fingers = 0;
};

class AdPresentationTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    sdk::AdNetworkSettings s;
    s.initDelay = 0.1;
    s.loadLatency = 0.5;
    s.loadLatencyJitter = 0;
    s.fillRate = 1;
    s.displayFailureRate = 0;
    s.showLength = 5;
    s.rewardTime = 4;
    ads = std::make_unique<AdNetworkSimulation>(AdNetworkSimulation::Options{s, sdk::AdViewer::Person, true},
                                                MainThread::Queue());
    transcript = std::make_unique<sdktest::AdTranscript>(*ads);
    ads->SetSdkKey("key");
    ads->InitializeSdk();
    // Two frames of 0.1 s pass the initialisation delay of 0.1 s, so tests can load ads at once.
    Frames(2, 0.1f);
  }
  void TearDown() override {
    // The network works with the engine's main-thread queue, so it is destroyed before the base
    // class takes the engine down.
    transcript.reset();
    ads.reset();
    EngineTest::TearDown();
  }
  // Press and release fall in separate frames, so the game sees one frame with the pointer held.
  void Tap(Vector2 at) {
    Input::InjectPointerDown(0, at);
    Frames(1, 0.1f);
    Input::InjectPointerUp(0, at);
    Frames(1, 0.1f);
  }
  GameObject* Overlay() { return FindActive(sdk::AdPresentation::kOverlayName); }
  std::string Countdown() {
    GameObject* text = FindActive("AdCountdown");
    // A placeholder makes a missing countdown fail as a plain text mismatch and not as a null
    // access.
    return text ? text->GetComponent<Text>()->text() : "<none>";
  }

  std::unique_ptr<AdNetworkSimulation> ads;
  std::unique_ptr<sdktest::AdTranscript> transcript;
};

TEST_F(AdPresentationTest, TheOverlayCoversTheGameCountsDownAndClosesFromItsButton) {
  // The game's own button, covering the screen beneath the overlay.
  GameObject* canvas = GameObject::Create("GameCanvas");
  canvas->AddComponent<UiRect>();
  canvas->AddComponent<Canvas>();
  GameObject* under = GameObject::Create("GameButton");
  under->transform()->SetParent(canvas->transform(), false);
  auto* rect = under->AddComponent<UiRect>();
  // Anchors from corner to corner with a size delta of zero stretch the button over its whole
  // parent.
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->sizeDelta = {0, 0};
  under->AddComponent<Image>();
  int gameClicks = 0;
  under->AddComponent<Button>()->onClick.AddListener([&gameClicks] { ++gameClicks; });
  auto* poller = GameObject::Create("TapToPlay")->AddComponent<PointerPoller>();
  // A tap before the ad proves that the button and the poller do react; without it the unchanged
  // counts below would mean nothing.
  Tap({540, 600});
  EXPECT_EQ(gameClicks, 1);
  EXPECT_EQ(poller->presses, 1);

  ads->LoadRewardedAd("rv");
  // 0.6 s covers the load latency of 0.5 s.
  Frames(6, 0.1f);
  ads->ShowRewardedAd("rv");
  // The overlay exists as soon as the show call returns, and the countdown still has the full 4 s
  // to go.
  ASSERT_NE(Overlay(), nullptr);
  EXPECT_EQ(Overlay()->GetComponent<Canvas>()->sortingOrder(), sdk::AdPresentation::kOverlaySortingOrder);
  EXPECT_EQ(Countdown(), "Reward in 4 s");

  Tap({540, 600});  // on the ad's body: a click on the ad, not on the game
  Input::InjectTouchBegan(3, {540, 600});
  Frames(1, 0.1f);
  Input::InjectTouchEnded(3, {540, 600});
  Frames(1, 0.1f);
  EXPECT_EQ(gameClicks, 1);
  EXPECT_EQ(poller->presses, 1);
  // The click's report is queued, so one more frame lets it reach the transcript.
  Frames(1, 0.1f);
  EXPECT_EQ(transcript->Names().back(), "rewarded clicked");

  // The taps took five frames, so these 40 bring the ad to 4.5 s. The reward came at 4 s, and the
  // remaining 0.5 s is shown rounded up as 1.
  Frames(40, 0.1f);
  EXPECT_EQ(Countdown(), "Reward earned. Ad ends in 1 s");
  // At 5.5 s the show length of 5 s is over, but the ad stays up.
  Frames(10, 0.1f);
  EXPECT_EQ(Countdown(), "Reward earned. Tap Close");
  ASSERT_TRUE(ads->Showing().has_value()) << "a person's ad waits for the close button";

  // The close button, top right, tapped within one frame: the frame that closes the ad sees the press.
  Input::InjectPointerDown(0, {920, 1825});
  Input::InjectPointerUp(0, {920, 1825});
  Frames(3, 0.1f);
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_EQ(poller->presses, 1) << "the taps on the ad, the close tap included, reach no poller";
  EXPECT_EQ(poller->releases, 1);
  EXPECT_EQ(poller->fingers, 0);
  const auto names = transcript->Names();
  // Guards the end() - 2 below, which needs at least two entries.
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()),
            (std::vector<std::string>{"rewarded reward", "rewarded hidden"}));
  Tap({540, 600});
  EXPECT_EQ(gameClicks, 2) << "with the overlay gone the game takes taps again";
  EXPECT_EQ(poller->presses, 2);
}

TEST_F(AdPresentationTest, ABannerIsAStripAtItsPositionWhileShownAndLoaded) {
  struct Case {
    sdk::BannerPosition position;
    Vector2 anchor;
  };
  const Case cases[] = {{sdk::BannerPosition::BottomCenter, {0.5f, 0}},
                        {sdk::BannerPosition::TopRight, {1, 1}},
                        {sdk::BannerPosition::CenterLeft, {0, 0.5f}}};
  int n = 0;
  for (const Case& c : cases) {
    // A new unit name for each position keeps the banner of the previous pass out of the result.
    const std::string unit = "banner-" + std::to_string(n++);
    ads->CreateBanner(unit, c.position);
    ads->ShowBanner(unit);
    Frames(6, 0.1f);
    ASSERT_TRUE(ads->IsBannerVisible(unit));
    GameObject* strip = FindActive("AdBannerStrip");
    ASSERT_NE(strip, nullptr);
    auto* rect = strip->GetComponent<UiRect>();
    EXPECT_EQ(rect->anchorMin.x, c.anchor.x);
    EXPECT_EQ(rect->anchorMin.y, c.anchor.y);
    // Only the bottom-centre case has a vertical anchor of 0; the other two positions must reserve
    // nothing.
    EXPECT_EQ(ScreenReserve::Bottom(), c.anchor.y == 0 ? sdk::AdPresentation::kBannerHeight : 0)
        << "a strip on the bottom row keeps its height for itself";
    ads->HideBanner(unit);
    // No frame has run since the hide call, so both the strip and its reserved height must go
    // within that call.
    EXPECT_EQ(FindActive("AdBannerStrip"), nullptr) << "a hidden banner is not drawn";
    EXPECT_EQ(ScreenReserve::Bottom(), 0);
  }
}

}  // namespace
