/*
 * Follows the bonus bar from click to reward: a click shows the multiplier, switches input off,
 * and after a delay emits a rewarded ad request that carries three callbacks. The tests play the
 * ad provider: an EventRecorder keeps the requests, and calling one of the callbacks is the
 * answer, inside the emit or later. However the wait ends, input must come back on, and bonuses
 * collects what the bar pays through OnBonusDeserved. The fixture also adds a provider object,
 * because the bar sends no request when none is present.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/render/LegacyAnimation.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "framework/ads/AdProviders.h"
#include "framework/events/AdEvents.h"
#include "game/GameTypes.h"
#include "game/rewarded/BonusBarUI.h"
#include "tests/game/GameTestSupport.h"

namespace {

using game_test::EventRecorder;
using Vantro::Game::BonusBarUI;
using Vantro::Keldra::Common::RewardedRequestedEvent;
using Vantro::Keldra::Common::AdManagement::AdProviders;
using Vantro::Keldra::Common::EventBus::EventBus;

// How an ad provider answers a request: each step runs inside the emit (synchronously) unless
// `later` is set, in which case the test answers after the emit has returned.
using Answer = std::function<void(const RewardedRequestedEvent&)>;
// These answers call the callbacks without testing them, so they suit only a request that has all
// three set.
const Answer kWatched = [](const RewardedRequestedEvent& r) { r.onRewardedWatched(); };
const Answer kCanceled = [](const RewardedRequestedEvent& r) { r.onRewardedCanceled(); };
// The code is captured by value, so the answer can be called long after this function has
// returned.
Answer Failed(int code) {
  return [code](const RewardedRequestedEvent& r) { r.onRewardedFailed(code); };
}
// The ad-mediation path's show failure: failed with 3, then cancelled.
const Answer kFailedThenCanceled = [](const RewardedRequestedEvent& r) {
  r.onRewardedFailed(RewardedRequestedEvent::RW_FAILED_TO_DISPLAY);
  r.onRewardedCanceled();
};

class BonusBarTest : public game_test::GameTest {
 protected:
  void RegisterTypes() override {
    GameTest::RegisterTypes();
    Vantro::Game::RegisterGameTypes();
  }
  void SetUp() override {
    GameTest::SetUp();
    engine::Time::SetFixedRealTimeFromFrames(true);  // the answer timeout runs on real time
    eventSystem = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    // The recorders below play the provider; this object says one is present.
    provider = engine::GameObject::Create("AdProvider");
    AdProviders::Add(provider);
    engine::GameObject* barObject = engine::GameObject::Create("BonusBar");
    // Kept inactive while it is put together, so the bar is enabled only once its references are
    // set.
    barObject->SetActive(false);
    bar = barObject->AddComponent<BonusBarUI>();
    button = barObject->AddComponent<engine::Button>();
    barAnimation = barObject->AddComponent<engine::LegacyAnimation>();
    barAnimation->clips.push_back(LoopClip("Run"));
    engine::GameObject* labelObject = engine::GameObject::Create("Multiplier");
    label = labelObject->AddComponent<engine::Text>();
    labelAnimation = labelObject->AddComponent<engine::LegacyAnimation>();
    // With automatic play off, a playing "Pop" can only have been started by the click.
    labelAnimation->playAutomatically = false;
    labelAnimation->clips.push_back(LoopClip("Pop"));
    bar->button = button;
    bar->animation = barAnimation;
    bar->multiplierLabel = label;
    bar->multiplierLabelAnimation = labelAnimation;
    // Set by hand so the outcome is known: the label must read "x3" and a watched ad must pay 3.
    bar->indicatedMultiplier = 3;
    bar->OnBonusDeserved = [this](int multiplier) { bonuses.push_back(multiplier); };
    barObject->SetActive(true);
    Frames(1);
  }

  void TearDown() override {
    // This switch is static, so it would stay on for later tests if it were not put back.
    engine::Time::SetFixedRealTimeFromFrames(false);
    GameTest::TearDown();
  }

  // The clip loops, so it does not end by itself: when the bar's animation is found stopped, the
  // click has stopped it.
  static engine::AnimationClip LoopClip(const std::string& name) {
    engine::AnimationClip clip;
    clip.name = name;
    clip.length = 1;
    clip.wrapMode = engine::AnimationWrapMode::Loop;
    clip.curves.push_back({"localScale", {{0, {1, 1, 1}}, {1, {2, 2, 2}}}});
    return clip;
  }

  // Clicks the bar and lets its delay pass (1 s by default), so the request has been made.
  void ClickAndWait() {
    ASSERT_TRUE(button->Click());
    // Eleven steps of 0.1 s make 1.1 s. The step beyond the 1 s delay keeps rounding in the summed
    // time from leaving the request unmade.
    Frames(11, 0.1f);
  }

  // Static, so it can still be asked after the event system has been destroyed.
  [[nodiscard]] static bool InputAllowed() { return engine::EventSystem::InputAllowed(); }

  engine::EventSystem* eventSystem = nullptr;
  engine::GameObject* provider = nullptr;
  BonusBarUI* bar = nullptr;
  engine::Button* button = nullptr;
  engine::LegacyAnimation* barAnimation = nullptr;
  engine::Text* label = nullptr;
  engine::LegacyAnimation* labelAnimation = nullptr;
  std::vector<int> bonuses;
};

TEST_F(BonusBarTest, AClickShowsTheMultiplierSwitchesInputOffAndRequestsAnAdAfterTheDelay) {
  EventRecorder<RewardedRequestedEvent> requests;
  ASSERT_TRUE(barAnimation->isPlaying());
  ASSERT_TRUE(button->Click());
  EXPECT_EQ(label->text(), "x3");
  EXPECT_FALSE(barAnimation->isPlaying());
  EXPECT_TRUE(labelAnimation->IsPlaying("Pop"));
  EXPECT_FALSE(InputAllowed()) << "no control takes input while the bar waits";
  EXPECT_TRUE(bar->IsWaitingForReward());

  // 0.9 s is short of the 1 s delay; the two frames after it bring the time to 1.1 s.
  Frames(9, 0.1f);
  EXPECT_EQ(requests.Count(), 0u) << "the request waits for rewardedDelay";
  Frames(2, 0.1f);
  ASSERT_EQ(requests.Count(), 1u);
  EXPECT_EQ(requests.senders[0], bar);
  const RewardedRequestedEvent& r = requests.events[0];
  EXPECT_TRUE(r.onRewardedWatched && r.onRewardedCanceled && r.onRewardedFailed);
  EXPECT_FALSE(InputAllowed()) << "input stays off until the request is answered";
}

// One way of answering and the bonuses it must lead to: {3} for a watched ad, an empty list for
// the rest.
struct OutcomeCase {
  std::string name;
  Answer answer;
  std::vector<int> bonuses;
};

class BonusBarOutcomeTest : public BonusBarTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(BonusBarOutcomeTest, EveryAnswerEndsTheWaitOnceAndTurnsInputBackOn) {
  const OutcomeCase& c = GetParam();
  // Both rounds use the same bar, so the second also shows that an answered bar can be clicked
  // again.
  for (bool synchronous : {true, false}) {
    SCOPED_TRACE(synchronous ? "answered inside the request" : "answered later");
    bonuses.clear();
    std::optional<RewardedRequestedEvent> held;  // what a provider keeps after the emit
    // Hides the fixture's member of the same name, which goes on counting as the provider that is
    // present.
    EventRecorder<RewardedRequestedEvent> provider;
    // The recorder stores the event before it calls onEvent, so back() is the request being
    // emitted.
    provider.onEvent = [&] {
      if (synchronous) c.answer(provider.events.back());
    };
    ClickAndWait();
    ASSERT_EQ(provider.Count(), 1u);
    if (!synchronous) {
      held.emplace(provider.events.back());
      // Five seconds of silence lie within the default timeout, so the bar must still be waiting.
      Frames(5, 1.0f);
      EXPECT_FALSE(InputAllowed());
      c.answer(*held);
    }
    EXPECT_TRUE(InputAllowed());
    EXPECT_FALSE(bar->IsWaitingForReward());
    EXPECT_EQ(bonuses, c.bonuses);
    // A provider that answers again (or both providers answering) changes nothing more.
    kWatched(provider.events.back());
    kCanceled(provider.events.back());
    EXPECT_EQ(bonuses, c.bonuses);
    EXPECT_TRUE(InputAllowed());
  }
}

// The case names become part of the test names, so they have to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Answers, BonusBarOutcomeTest,
                         ::testing::Values(OutcomeCase{"Watched", kWatched, {3}},
                                           OutcomeCase{"Canceled", kCanceled, {}},
                                           OutcomeCase{"NoLoadedAd", Failed(1), {}},
                                           OutcomeCase{"FailedToLoad", Failed(2), {}},
                                           OutcomeCase{"FailedThenCanceled", kFailedThenCanceled, {}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(BonusBarTest, WithNoAdProviderPresentInputComesBackWhenTheWatchStepRunsAlthoughObserversListen) {
  // The shipped app's statistics listen to every request and answer none: they are no provider.
  EventRecorder<RewardedRequestedEvent> observer;
  // The order matters: the first round removes the fixture's provider, which leaves the destroyed
  // one as the only entry in the second.
  for (bool providerDestroyed : {false, true}) {
    SCOPED_TRACE(providerDestroyed ? "provider destroyed while still added" : "provider removed");
    if (providerDestroyed) {
      engine::GameObject* gone = engine::GameObject::Create("GoneProvider");
      AdProviders::Add(gone);
      // Destroyed without being removed, so the list still holds an entry for it, and that entry
      // must not count as present.
      engine::DestroyImmediate(gone);
    } else {
      AdProviders::Remove(provider);
    }
    ASSERT_TRUE(button->Click());
    // Even with nobody to ask, input stays off until the delay is over, because the bar finds that
    // out in its watch step.
    EXPECT_FALSE(InputAllowed());
    Frames(11, 0.1f);
    EXPECT_TRUE(InputAllowed());
    EXPECT_FALSE(bar->IsWaitingForReward());
    EXPECT_TRUE(bonuses.empty());
    EXPECT_EQ(observer.Count(), 0u) << "no request that nobody would answer";
    EXPECT_TRUE(
        log->Contains(engine::LogSeverity::Warning, "BonusBarUI: no rewarded ad provider is present"));
  }
}

TEST_F(BonusBarTest, AProviderThatNeverAnswersGivesInputBackAfterTheTimeoutAndALateAnswerIsIgnored) {
  EventRecorder<RewardedRequestedEvent> silent;
  bar->rewardAnswerTimeout = 30;
  ClickAndWait();
  ASSERT_EQ(silent.Count(), 1u);
  // The timeout counts from the request: after 29 s the bar still waits, and one second more
  // passes the 30.
  Frames(29, 1.0f);
  EXPECT_FALSE(InputAllowed()) << "an ad may take a while";
  Frames(1, 1.0f);
  EXPECT_TRUE(InputAllowed());
  EXPECT_TRUE(
      log->Contains(engine::LogSeverity::Warning, "BonusBarUI: no answer to the rewarded ad request"));

  kWatched(silent.events[0]);
  EXPECT_TRUE(bonuses.empty()) << "the request was given up";

  // The bar can be claimed again, and the new request is answered on its own.
  ClickAndWait();
  ASSERT_EQ(silent.Count(), 2u);
  kWatched(silent.events[0]);
  EXPECT_FALSE(InputAllowed()) << "an answer to the old request does not end the new one";
  kWatched(silent.events[1]);
  // A single 3 shows that neither call on the old request paid anything.
  EXPECT_EQ(bonuses, std::vector<int>{3});
  EXPECT_TRUE(InputAllowed());
}

TEST_F(BonusBarTest, ABarDisabledOrDestroyedWhileWaitingGivesInputBack) {
  EventRecorder<RewardedRequestedEvent> provider;
  ASSERT_TRUE(button->Click());
  bar->SetEnabled(false);  // before the watch step
  EXPECT_TRUE(InputAllowed());
  Frames(20, 0.1f);
  EXPECT_EQ(provider.Count(), 0u) << "the pending watch step went with the bar";

  // Enabling the bar again must not revive the dropped watch step: the count of one below comes
  // from the new click alone.
  bar->SetEnabled(true);
  ClickAndWait();
  ASSERT_EQ(provider.Count(), 1u);
  engine::DestroyImmediate(bar->gameObject());
  // The bar has no later frame in which to switch input on again, so its destruction has to do it.
  EXPECT_TRUE(InputAllowed());
  kWatched(provider.events[0]);  // the provider still holds the callbacks
  EXPECT_TRUE(bonuses.empty());
}

TEST_F(BonusBarTest, ASecondClickWhileWaitingMakesNoSecondRequest) {
  EventRecorder<RewardedRequestedEvent> provider;
  ASSERT_TRUE(button->Click());
  // The result is left unchecked, as it does not matter whether the button takes this click, only
  // how many requests follow.
  button->Click();
  // Three seconds would be enough for a second delay to run out, had this click started one.
  Frames(30, 0.1f);
  EXPECT_EQ(provider.Count(), 1u);
}

TEST_F(BonusBarTest, WithoutAnInputDispatcherTheBarStillAsksAndRewards) {
  // With the event system gone the bar has nothing to switch off, which must not stop the request
  // or the reward.
  engine::DestroyImmediate(eventSystem->gameObject());
  EventRecorder<RewardedRequestedEvent> provider;
  provider.onEvent = [&] { kWatched(provider.events.back()); };
  ClickAndWait();
  EXPECT_EQ(bonuses, std::vector<int>{3});
  EXPECT_TRUE(InputAllowed());
}

}  // namespace
