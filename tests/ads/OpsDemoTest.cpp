/*
 * Tests the demo screen first on its own and then inside the shipped scene. On its own, the tests
 * play the provider: they emit ready events, record the requests that come out and call the
 * recorded callbacks by hand. In the scene, button clicks send requests through the event bus to
 * the mock provider, whose fake screens answer back to the demo. The first part can thus try
 * answers in any order, while the second shows that the scene's references and button bindings fit
 * together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/mock/FakeInterstitialAd.h"
#include "ads/mock/FakeRewardedAd.h"
#include "ads/mock/VantroAds.h"
#include "ads/mock/VantroOpsDemo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/ads/AdsTestSupport.h"

namespace ads_test {
namespace {

using Vantro::Keldra::Common::VantroOpsDemo;
using Vantro::Keldra::Common::AdManagement::VantroAds;

// Builds the demo without a provider, so a request stays unanswered until the test calls one of
// its callbacks.
class OpsDemoTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    engine::GameObject* screen = engine::GameObject::Create("Demo");
    // Inactive until the references and button listeners are in place, because activating it lets
    // the demo start and use them.
    screen->SetActive(false);
    demo = screen->AddComponent<VantroOpsDemo>();
    interstitialButton = Make<engine::Button>("InterstitialButton");
    rewardedButton = Make<engine::Button>("RewardedButton");
    levelText = Make<engine::Text>("Level");
    counterText = Make<engine::Text>("Counter");
    warningText = Make<engine::Text>("Warning");
    demo->requestInterstitialButton = interstitialButton;
    demo->requestRewardedButton = rewardedButton;
    demo->upgradeLevelText = levelText;
    demo->interstitialCounterText = counterText;
    demo->adNotLoadedYetText = warningText;
    using Click = engine::Delegate<void()>;  // scene data binds the buttons so
    interstitialButton->onClick.AddListener(
        Click::Bind<&VantroOpsDemo::OnInterstitialRequestButtonClicked>(demo));
    rewardedButton->onClick.AddListener(Click::Bind<&VantroOpsDemo::OnRewardedRequestButtonClicked>(demo));
    screen->SetActive(true);
    // A frame of zero length starts the demo and leaves its 20 s countdown untouched.
    Frames(1, 0);
  }

  template <typename T>
  static T* Make(const std::string& name) {
    return engine::GameObject::Create(name)->AddComponent<T>();
  }

  // The demo hides the label's whole object instead of clearing its text, so the active flag is
  // what counts.
  [[nodiscard]] bool WarningShown() const { return warningText->gameObject()->activeSelf(); }

  VantroOpsDemo* demo = nullptr;
  engine::Button* interstitialButton = nullptr;
  engine::Button* rewardedButton = nullptr;
  engine::Text* levelText = nullptr;
  engine::Text* counterText = nullptr;
  engine::Text* warningText = nullptr;
};

TEST_F(OpsDemoTest, StartsWithBothButtonsOffAndTheWarningHiddenAndTurnsEachOnWhenItsAdIsReady) {
  EXPECT_FALSE(interstitialButton->interactable());
  EXPECT_FALSE(rewardedButton->interactable());
  EXPECT_FALSE(WarningShown());
  // A type that matches neither ad must leave both buttons off.
  EventBus<AdReadyEvent>::Emit(nullptr, AdReadyEvent(7));
  EXPECT_FALSE(interstitialButton->interactable() || rewardedButton->interactable()) << "no such ad type";
  EventBus<AdReadyEvent>::Emit(nullptr, AdReadyEvent(AdReadyEvent::REWARDED_AD));
  EXPECT_TRUE(rewardedButton->interactable());
  EXPECT_FALSE(interstitialButton->interactable());
  EventBus<AdReadyEvent>::Emit(nullptr, AdReadyEvent(AdReadyEvent::INT_AD));
  EXPECT_TRUE(interstitialButton->interactable());

  // Created before the clicks, since a recorder hears only what is emitted while it exists.
  EventRecorder<InterstitialRequestedEvent> interstitials;
  EventRecorder<RewardedRequestedEvent> rewardeds;
  ASSERT_TRUE(rewardedButton->Click());
  ASSERT_EQ(rewardeds.events.size(), 1u);
  EXPECT_EQ(rewardeds.senders[0], demo);
  EXPECT_FALSE(rewardedButton->interactable()) << "until the next ad is ready";
  ASSERT_TRUE(interstitialButton->Click());
  ASSERT_EQ(interstitials.events.size(), 1u);
  EXPECT_EQ(interstitials.senders[0], demo);
  EXPECT_FALSE(interstitialButton->interactable());
}

TEST_F(OpsDemoTest, RequestsTheFirstInterstitialAfterTwentySecondsAndThenEveryFrameUntilOneHasEnded) {
  EventRecorder<InterstitialRequestedEvent> requests;
  // 39 frames of 0.5 s make 19.5 s, which leaves 0.5 s on the counter; the next frame brings it to
  // zero and sends the first request.
  Frames(39, 0.5f);
  EXPECT_TRUE(requests.events.empty());
  EXPECT_EQ(counterText->text(), "Insterstitial in: 0.5");
  Frames(1, 0.5f);
  EXPECT_EQ(requests.events.size(), 1u);
  // A failure does not restart the countdown, so each frame after one sends another request: 1 and
  // then 3 more make 4.
  for (int frame = 0; frame < 3; ++frame) {
    requests.events.back().onInterstitialFailed(InterstitialRequestedEvent::INT_NO_LOADED_AD);
    Frames(1, 0.5f);
  }
  EXPECT_EQ(requests.events.size(), 4u) << "one request a frame while none has ended";
  requests.events.back().onInterstitialEnd();
  // The end sets the countdown back to 20 and this frame takes 0.5 off. The 38 frames that follow
  // take 19 more, so the fifth request comes one frame after them.
  Frames(1, 0.5f);
  EXPECT_EQ(counterText->text(), "Insterstitial in: 19.5");
  Frames(38, 0.5f);
  EXPECT_EQ(requests.events.size(), 4u);
  Frames(1, 0.5f);
  EXPECT_EQ(requests.events.size(), 5u);
}

TEST_F(OpsDemoTest, ARewardAddsALevelAndRestartsTheCountdownAndANoAdFailureShowsTheWarningForGood) {
  EventRecorder<RewardedRequestedEvent> requests;
  // Brings the countdown down to 10, so that the later value of 20 can only come from a restart.
  Frames(10, 1);
  // Called directly because no ad has been announced and the button is still off.
  demo->OnRewardedRequestButtonClicked();
  ASSERT_EQ(requests.events.size(), 1u);
  // A cancel, or a failure other than a missing ad, changes neither the level nor the warning.
  requests.events[0].onRewardedCanceled();
  requests.events[0].onRewardedFailed(RewardedRequestedEvent::RW_FAILED_TO_LOAD);
  EXPECT_EQ(demo->CurrentLevel(), 0);
  EXPECT_FALSE(WarningShown()) << "only code 1 shows the warning";
  requests.events[0].onRewardedWatched();
  // Each call of the callback adds a level, even when it belongs to the same request.
  requests.events[0].onRewardedWatched();
  EXPECT_EQ(levelText->text(), "Upgrade level 2");
  // No frame has run since the reward, so the value is still the full 20.
  EXPECT_FLOAT_EQ(demo->InterstitialCountdownTime(), 20);
  requests.events[0].onRewardedFailed(RewardedRequestedEvent::RW_NO_LOADED_AD);
  EXPECT_TRUE(WarningShown());
  requests.events[0].onRewardedWatched();
  EXPECT_TRUE(WarningShown()) << "nothing hides it again";
}

TEST_F(OpsDemoTest, CallbacksKeptAfterTheDemoIsGoneDoNothing) {
  EventRecorder<RewardedRequestedEvent> rewardeds;
  EventRecorder<InterstitialRequestedEvent> interstitials;
  demo->OnRewardedRequestButtonClicked();
  demo->OnInterstitialRequestButtonClicked();
  // The recorders still hold the callbacks, which must notice that their demo is gone. The labels
  // are objects of their own and outlive it, so any change made to them would be seen.
  engine::DestroyImmediate(demo->gameObject());
  rewardeds.events[0].onRewardedWatched();
  rewardeds.events[0].onRewardedFailed(RewardedRequestedEvent::RW_NO_LOADED_AD);
  interstitials.events[0].onInterstitialEnd();
  EXPECT_EQ(levelText->text(), "");
  EXPECT_FALSE(WarningShown());
}

// The shipped demo scene: the demo screen, the mock provider and its two fake screens.
class DemoSceneTest : public AdsTest {
 protected:
  engine::EngineOptions Options() override {
    engine::EngineOptions options = AdsTest::Options();
    options.assetsDir = DIGEST_ASSETS_DIR;
    // The only scene in the list, hence index 0 in SetUp.
    options.buildScenes = {"Scenes/AdsDemo.json"};
    return options;
  }

  void SetUp() override {
    AdsTest::SetUp();
    engine::RegisterRenderTypes();  // the camera
    engine::SceneManager::LoadScene(0);
    Frames(2, 0);  // loaded at the end of the first frame, started in the second
    demo = engine::FindFirstObjectByType<VantroOpsDemo>();
    ads = engine::FindFirstObjectByType<VantroAds>();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use both
    // pointers unchecked.
    ASSERT_NE(demo, nullptr);
    ASSERT_NE(ads, nullptr);
  }

  template <typename T>
  static T* Named(const std::string& name) {
    // Inactive objects are included because the fake screens and the warning are off until they
    // are needed. The first object with the name wins.
    for (T* t : engine::FindObjectsByType<T>(engine::FindInactive::Include))
      if (t->gameObject()->Name() == name) return t;
    // Records the failure without ending the test; the caller gets nullptr.
    ADD_FAILURE() << "no " << name;
    return nullptr;
  }

  VantroOpsDemo* demo = nullptr;
  VantroAds* ads = nullptr;
};

TEST_F(DemoSceneTest, TheButtonsPlayARewardedAdAndAnInterstitialThroughTheMockProvider) {
  engine::Button* rewardedButton = Named<engine::Button>("RequestRewardedButton");
  engine::Button* interstitialButton = Named<engine::Button>("RequestInterstitialButton");
  FakeRewardedAd* rewarded = ads->fakeRewardedAd.Get();
  FakeInterstitialAd* interstitial = ads->fakeInterstitialAd.Get();
  ASSERT_TRUE(rewarded && interstitial);
  EXPECT_FALSE(Named<engine::Text>("AdNotLoadedYetText")->gameObject()->activeSelf());
  EXPECT_FALSE(rewardedButton->IsInteractable());
  // Covers the longest default wait.
  Seconds(15);  // both ads have loaded
  ASSERT_TRUE(rewardedButton->Click());
  // No frame is needed in between: the click, the request and the opening of the screen happen in
  // one chain of calls.
  EXPECT_TRUE(rewarded->IsShowing());
  Seconds(1);
  ASSERT_TRUE(Named<engine::Button>("FakeRewardedQuickWatch")->Click());
  // The quick watch closes the screen and pays out within the click, taking the level from 0 to 1.
  EXPECT_FALSE(rewarded->IsShowing());
  EXPECT_EQ(Named<engine::Text>("UpgradeLevelText")->text(), "Upgrade level 1");

  ASSERT_TRUE(interstitialButton->Click());
  EXPECT_TRUE(interstitial->IsShowing());
  // One second more than the longest interstitial, so it has closed whatever length was drawn.
  Seconds(10);
  EXPECT_FALSE(interstitial->IsShowing()) << "3 to 9 s";

  // The refuse button of the next rewarded ad gives nothing.
  Seconds(15);
  // Long enough for the next rewarded ad to load. The demo's own countdown may also have asked for
  // another interstitial by now, so the checks from here on look only at the rewarded side.
  ASSERT_TRUE(rewardedButton->Click());
  ASSERT_TRUE(Named<engine::Button>("FakeRewardedRefuse")->Click());
  EXPECT_EQ(Named<engine::Text>("UpgradeLevelText")->text(), "Upgrade level 1");
  ASSERT_TRUE(Named<engine::Text>("AdNotLoadedYetText"));
  // The button is off until the next ad is ready, so the handler is called directly. The request
  // fails for want of an ad, and that turns the warning on.
  demo->OnRewardedRequestButtonClicked();  // the next one is still loading
  EXPECT_TRUE(Named<engine::Text>("AdNotLoadedYetText")->gameObject()->activeSelf());
}

}  // namespace
}  // namespace ads_test
