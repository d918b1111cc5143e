/*
 * Follows rewarded offers through their life: a manager opens the next pop-up in its list every 60
 * s, the pop-up counts down and closes, and accepting it requests an ad whose watched callback
 * grants the reward. That reward runs from the pop-up's onRewardAccepted to a manager method, and
 * the manager emits AutoFastDigestionEvent. Time moves in frames of one second, so counters can be
 * checked against round numbers. Tests that concern a single pop-up activate it directly and do
 * not wait for the manager.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "framework/events/AdEvents.h"
#include "game/GameTypes.h"
#include "game/rewarded/RewardedManager.h"
#include "game/rewarded/RewardedPopUp.h"
#include "tests/game/GameTestSupport.h"

namespace {

using game_test::EventRecorder;
using Vantro::Keldra::Common::RewardedRequestedEvent;

// Compared for equality, so the digits have to match the colour that the pop-up sets.
const engine::Color kGreen{0.3432936f, 0.9433962f, 0.1646493f, 1};

// Plain pointers into the scene, so a copied Offer refers to the same objects. The reject button
// and the timer stay null when the offer is built without them.
struct Offer {
  engine::GameObject* object = nullptr;
  RewardedPopUp* popUp = nullptr;
  engine::Button* accept = nullptr;
  engine::Button* reject = nullptr;
  engine::Image* timer = nullptr;

  [[nodiscard]] bool Shown() const { return object->activeSelf(); }
};

class RewardedOffersTest : public game_test::GameTest {
 protected:
  void RegisterTypes() override {
    GameTest::RegisterTypes();
    Vantro::Game::RegisterGameTypes();
  }

  // A hidden offer whose buttons and timer are children of it, as a pop-up's layout has them.
  static Offer MakeOffer(const std::string& name, bool withTimer = true, bool withReject = true) {
    Offer o;
    o.object = engine::GameObject::Create(name);
    // Hidden before the pop-up is added, so that its references are set by the time it is first
    // shown, which starts the countdown.
    o.object->SetActive(false);
    o.popUp = o.object->AddComponent<RewardedPopUp>();
    o.accept = Child(o.object, "Accept")->AddComponent<engine::Button>();
    o.popUp->rewardedAcceptButton = o.accept;
    if (withReject) {
      o.reject = Child(o.object, "Reject")->AddComponent<engine::Button>();
      o.popUp->rewardedRejectButton = o.reject;
    }
    if (withTimer) {
      o.timer = Child(o.object, "Timer")->AddComponent<engine::Image>();
      // White is neither of the timer's two colours, so a green or red seen later was set by the
      // pop-up.
      o.timer->SetColor(engine::Color::White());
      o.popUp->timerImage = o.timer;
    }
    return o;
  }

  static engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->transform()->SetParent(parent->transform());
    return child;
  }

  // The manager over `offers`, each offer's reward bound to it as the scene data binds it.
  static RewardedManager* MakeManager(const std::vector<Offer>& offers) {
    auto* manager = engine::GameObject::Create("Rewarded")->AddComponent<RewardedManager>();
    for (const Offer& o : offers) {
      manager->rewardedList.emplace_back(o.popUp);
      // The method is bound by name, so a name that cannot be found shows up here and not as a
      // reward that does not come.
      EXPECT_TRUE(o.popUp->onRewardAccepted.AddPersistentCall(manager, "AutoFastDigestionSpeedRewarded"));
    }
    return manager;
  }

  // Joins the names of the open offers. Two open at once would read "AB", so comparing with one
  // name also proves that the others are closed.
  static std::string ShownOffers(const std::vector<Offer>& offers) {
    std::string shown;
    for (const Offer& o : offers)
      if (o.Shown()) shown += o.object->Name();
    return shown;
  }
};

TEST_F(RewardedOffersTest, OffersComeEveryMinuteInListOrderWrappingToTheFirst) {
  std::vector<Offer> offers{MakeOffer("A"), MakeOffer("B"), MakeOffer("C")};
  RewardedManager* manager = MakeManager(offers);
  EXPECT_FLOAT_EQ(manager->rewardedShowTimeInterval, 60);

  Frames(59, 1.0f);
  EXPECT_EQ(ShownOffers(offers), "") << "nothing before the first minute is over";
  // Each offer closes after its 10 s, so one minute later only the next one is open.
  for (const char* expected : {"A", "B", "C", "A"}) {
    // Each round is 1 + 59 frames, so the checks fall at 60, 120, 180 and 240 s.
    Frames(1, 1.0f);
    EXPECT_EQ(ShownOffers(offers), expected);
    Frames(59, 1.0f);
  }
  EXPECT_EQ(manager->rewardedIndex, 1) << "the fourth showing was the first offer, the second is next";
}

TEST_F(RewardedOffersTest, ShowingAnOfferThatIsStillOpenLetsItsCountdownGoOn) {
  Offer offer = MakeOffer("Long");
  // Longer than the 60 s interval, so the offer is still open when its next showing comes.
  offer.popUp->PopUpClosingTime = 100;
  MakeManager({offer});
  Frames(60, 1.0f);
  ASSERT_TRUE(offer.Shown());
  Frames(60, 1.0f);  // the second showing comes while the first is open
  EXPECT_TRUE(offer.Shown());
  // 100 - 60 = 40; a countdown started afresh by the second showing would read 100.
  EXPECT_FLOAT_EQ(offer.popUp->PopUpClosingCounter, 40);
}

TEST_F(RewardedOffersTest, AnOfferDueUnderAFullScreenAdWaitsUntilTheAdIsGone) {
  std::vector<Offer> offers{MakeOffer("A"), MakeOffer("B")};
  MakeManager(offers);
  engine::GameObject* ad = engine::GameObject::Create("FullScreenAd");
  Frames(50, 1.0f);
  // The ad is a bare object; the captured pointer is what tells the manager that something covers
  // the screen.
  engine::Input::CapturePointer(ad);
  Frames(20, 1.0f);
  EXPECT_EQ(ShownOffers(offers), "") << "due at 60 s, under the ad";
  engine::Input::ReleasePointer(ad);
  // 71 s have passed: the overdue offer opens in the first frame after the pointer is released.
  Frames(1, 1.0f);
  EXPECT_EQ(ShownOffers(offers), "A");
  Frames(59, 1.0f);
  EXPECT_EQ(ShownOffers(offers), "");
  // A opened at 71 s, so B comes at 71 + 60 = 131 s and not at 120 s.
  Frames(1, 1.0f);
  EXPECT_EQ(ShownOffers(offers), "B") << "the next one an interval after the late one";
}

TEST_F(RewardedOffersTest, AnEmptyOfferListIsReportedAndShowsNothing) {
  MakeManager({});
  // Goes past the first showing at 60 s, where an empty list has no entry to open.
  Frames(61, 1.0f);
  EXPECT_TRUE(
      log->Contains(engine::LogSeverity::Error, "RewardedManager: 'Rewarded' has an empty rewardedList"));
}

TEST_F(RewardedOffersTest, TheTimerRunsDownFromGreenTurnsRedForTheLastFiveSecondsAndCloses) {
  Offer offer = MakeOffer("Offer");
  offer.object->SetActive(true);
  // fill is the time left divided by the 10 s closing time: after 4 s it is 6 / 10 = 0.6. The
  // limit for red is inclusive, as exactly 5 s left already counts.
  struct Step {
    int frames;  // 1 s each, after the previous step
    float fill;
    bool red;
    bool shown;
  };
  const Step steps[] = {
      {0, 1.0f, false, true},  // as shown
      {4, 0.6f, false, true},  // 6 s left
      {1, 0.5f, true, true},   // 5 s left: half, and red
      {4, 0.1f, true, true},   // 1 s left
      {1, 0.0f, true, false},  // time is up
  };
  int elapsed = 0;
  for (const Step& s : steps) {
    // The first step runs no frame, so it checks what showing the offer sets by itself.
    Frames(s.frames, 1.0f);
    elapsed += s.frames;
    SCOPED_TRACE(elapsed);
    EXPECT_NEAR(offer.timer->fillAmount(), s.fill, 1e-5f);
    EXPECT_EQ(offer.timer->color(), s.red ? engine::Color(1, 0, 0, 1) : kGreen);
    EXPECT_EQ(offer.Shown(), s.shown);
  }
}

TEST_F(RewardedOffersTest, ShowingAgainRestoresTheGreenAndAFullCountdown) {
  Offer offer = MakeOffer("Offer");
  offer.object->SetActive(true);
  // Leaves 3 s, so the timer is red and partly empty when the offer is rejected.
  Frames(7, 1.0f);
  ASSERT_EQ(offer.timer->color(), engine::Color(1, 0, 0, 1));
  offer.reject->Click();
  ASSERT_FALSE(offer.Shown());

  offer.object->SetActive(true);
  // No frame has run since the offer was shown, so the reset has to happen as it is activated.
  EXPECT_EQ(offer.timer->color(), kGreen);
  EXPECT_FLOAT_EQ(offer.popUp->PopUpClosingCounter, 10);
  EXPECT_FLOAT_EQ(offer.timer->fillAmount(), 1);
  Frames(1, 1.0f);
  EXPECT_NEAR(offer.timer->fillAmount(), 0.9f, 1e-5f);
}

TEST_F(RewardedOffersTest, AZeroClosingTimeClosesAtOnceWithAnEmptyTimer) {
  Offer offer = MakeOffer("Offer");
  // The share of time left would be 0 / 0 here, which is not a number, so this case needs a plain
  // 0.
  offer.popUp->PopUpClosingTime = 0;
  offer.object->SetActive(true);
  Frames(1, 1.0f);
  EXPECT_FALSE(offer.Shown());
  EXPECT_EQ(offer.timer->fillAmount(), 0);
}

TEST_F(RewardedOffersTest, AnOfferWithoutTimerOrRejectButtonStillCountsDownAndCloses) {
  Offer offer = MakeOffer("Bare", /*withTimer=*/false, /*withReject=*/false);
  offer.object->SetActive(true);
  Frames(9, 1.0f);
  EXPECT_TRUE(offer.Shown());
  Frames(1, 1.0f);
  EXPECT_FALSE(offer.Shown());
}

TEST_F(RewardedOffersTest, ADeclinedOrExpiredOfferRequestsAndGrantsNothing) {
  EventRecorder<RewardedRequestedEvent> requests;
  EventRecorder<AutoFastDigestionEvent> rewards;
  Offer declined = MakeOffer("Declined");
  Offer expired = MakeOffer("Expired");
  MakeManager({declined, expired});
  declined.object->SetActive(true);
  expired.object->SetActive(true);
  Frames(1, 1.0f);
  declined.reject->Click();
  EXPECT_FALSE(declined.Shown());
  // With the frame before, 11 s have passed: beyond the 10 s countdown, but far from the manager's
  // first showing at 60 s.
  Frames(10, 1.0f);
  EXPECT_FALSE(expired.Shown());
  EXPECT_EQ(requests.Count(), 0u);
  EXPECT_EQ(rewards.Count(), 0u);
}

TEST_F(RewardedOffersTest, AnAcceptedOfferRequestsOneAdAndTheWatchedAdGrantsTheAutoFastBoost) {
  // Made before the ad is requested, so its bowel is there to hear the reward.
  game_test::Track track = MakeTrack("Track");
  EventRecorder<RewardedRequestedEvent> requests;
  EventRecorder<AutoFastDigestionEvent> rewards;
  Offer offer = MakeOffer("Offer");
  RewardedManager* manager = MakeManager({offer});
  offer.object->SetActive(true);
  Frames(2, 1.0f);

  ASSERT_TRUE(offer.accept->Click());
  EXPECT_FALSE(offer.Shown()) << "the offer closes before the ad plays";
  ASSERT_EQ(requests.Count(), 1u);
  EXPECT_EQ(requests.senders[0], offer.popUp);
  const RewardedRequestedEvent& request = requests.events[0];
  ASSERT_TRUE(request.onRewardedWatched);
  EXPECT_FALSE(request.onRewardedCanceled) << "a cancelled ad changes nothing";
  EXPECT_FALSE(request.onRewardedFailed) << "a failed ad changes nothing";
  // The test reaches 32 s, still before the manager's first showing, so the offer is not opened a
  // second time.
  Frames(30, 1.0f);
  EXPECT_EQ(rewards.Count(), 0u) << "nothing is granted until the ad has been watched";
  EXPECT_FALSE(track.bowel->autoFastDigestionAccepted);

  request.onRewardedWatched();  // the provider's answer, long after the offer closed
  ASSERT_EQ(rewards.Count(), 1u);
  EXPECT_EQ(rewards.senders[0], manager);
  EXPECT_TRUE(track.bowel->autoFastDigestionAccepted) << "every track starts its auto-fast boost";
  EXPECT_EQ(requests.Count(), 1u);
}

TEST_F(RewardedOffersTest, AWatchedAnswerAfterTheOfferIsGoneIsHarmless) {
  EventRecorder<RewardedRequestedEvent> requests;
  EventRecorder<AutoFastDigestionEvent> rewards;
  Offer offer = MakeOffer("Offer");
  MakeManager({offer});
  offer.object->SetActive(true);
  Frames(1, 1.0f);
  offer.accept->Click();
  ASSERT_EQ(requests.Count(), 1u);
  // The manager stays alive, so the absent reward is due to the destroyed pop-up and not to a lost
  // receiver.
  engine::DestroyImmediate(offer.object);
  requests.events[0].onRewardedWatched();
  EXPECT_EQ(rewards.Count(), 0u);
}

}  // namespace
