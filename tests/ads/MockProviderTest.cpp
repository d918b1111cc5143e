/*
 * Drives the mock ad provider with request events and simulated time, then compares the words its
 * callbacks left in the shared `transcript` with the expected ones. A test that needs exact times
 * sets them while the provider's object is still inactive, calls StartProvider, lets the waits run
 * out and only then emits its requests. Reading `transcript.heard` leaves the record in place,
 * while Take also empties it, so a test with several rounds takes after each. The screens' active
 * flags and countdown labels show what a player would see at that moment.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ads/mock/FakeInterstitialAd.h"
#include "ads/mock/FakeRewardedAd.h"
#include "ads/mock/VantroAds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "framework/ads/AdProviders.h"
#include "tests/ads/AdsTestSupport.h"

namespace ads_test {
namespace {

using Vantro::Keldra::Common::AdManagement::AdProviders;
using Vantro::Keldra::Common::AdManagement::VantroAds;

// The mock provider with its two screens, each with a countdown label, as scene data places them.
class MockProviderTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    interstitial = MakeScreen<FakeInterstitialAd>("FakeInterstitial", interstitialLabel);
    rewarded = MakeScreen<FakeRewardedAd>("FakeRewarded", rewardedLabel);
    engine::GameObject* host = engine::GameObject::Create("VantroAds");
    // The host is inactive before the component is added, so the provider does not start here; a
    // test can still change times or screens until StartProvider activates it.
    host->SetActive(false);
    ads = host->AddComponent<VantroAds>();
    ads->fakeInterstitialAd = interstitial;
    ads->fakeRewardedAd = rewarded;
  }

  template <typename Screen>
  Screen* MakeScreen(const std::string& name, engine::Text*& label) {
    engine::GameObject* screen = engine::GameObject::Create(name);
    screen->SetActive(false);
    // The label gets an object of its own with no parent set, so switching the screen off does not
    // switch the label off with it.
    label = engine::GameObject::Create(name + "Countdown")->AddComponent<engine::Text>();
    Screen* s = screen->AddComponent<Screen>();
    s->countdownText = label;
    return s;
  }

  // Fixed load and show times, so a test knows when an ad is there and how long it lasts.
  void Fixed(float loadSeconds, int interstitialSeconds, int rewardedSeconds) {
    ads->minAdWaitTime = ads->maxAdWaitTime = loadSeconds;
    ads->minInterstitialShowTime = interstitialSeconds;
    // The upper bound is exclusive, so it must be one higher: 3 and 4 leave 3 as the only possible
    // length.
    ads->maxInterstitialShowTime = interstitialSeconds + 1;
    ads->minRewardedShowTime = rewardedSeconds;
    ads->maxRewardedShowTime = rewardedSeconds + 1;
  }

 public:
  void StartProvider() {
    ads->gameObject()->SetActive(true);
    // The frame has zero length, so starting uses up none of the wait and a following Seconds(10)
    // covers a 10 s load in full.
    Frames(1, 0);  // started: both loads under way
  }

  // Public because the lambdas in the case table reach the screens from outside the class.
  VantroAds* ads = nullptr;
  FakeInterstitialAd* interstitial = nullptr;
  FakeRewardedAd* rewarded = nullptr;
  engine::Text* interstitialLabel = nullptr;
  engine::Text* rewardedLabel = nullptr;
};

// The mock path of the request contract, one row per situation. `then` acts after the request
// (frames, buttons); `sync` is what the requester has heard when the emit returns.
struct MockCase {
  // Becomes part of the test's name, so it must be unique and free of spaces and punctuation.
  std::string name;
  bool rewardedRequest;
  // False sends the request straight after the start, while the 10 s loads are still running.
  bool loaded;
  // May be empty; the test checks before it calls.
  std::function<void(MockProviderTest&)> then;
  std::vector<std::string> sync;
  std::vector<std::string> all;
  friend void PrintTo(const MockCase& c, std::ostream* os) { *os << c.name; }
};

// WithParamInterface adds just the parameter; TestWithParam would bring in a second testing::Test
// base beside the one the fixture already has.
class MockOutcomeTest : public MockProviderTest, public ::testing::WithParamInterface<MockCase> {};

TEST_P(MockOutcomeTest, AnswersAsTheContractTells) {
  const MockCase& c = GetParam();
  // An interstitial lasts 3 s and a rewarded ad 5 s, so the rows that look after 2.5 s and 4.5 s
  // do so half a second before the end.
  Fixed(10, 3, 5);
  StartProvider();
  if (c.loaded) Seconds(10);
  c.rewardedRequest ? Emit(transcript.Rewarded()) : Emit(transcript.Interstitial());
  // A request that finds no ad is answered inside the emit; one that shows an ad has heard nothing
  // yet.
  EXPECT_EQ(transcript.heard, c.sync) << "before the emit returned";
  if (c.then) c.then(*this);
  // In the rows without a loaded ad the loads finish during this time, yet `all` stays at one
  // failure: a failed request is not kept for the ad that comes later.
  Seconds(20);  // every countdown has run out
  EXPECT_EQ(transcript.heard, c.all);
  EXPECT_FALSE(interstitial->gameObject()->activeSelf());
  EXPECT_FALSE(rewarded->gameObject()->activeSelf());
}

// The two flags in each row are rewardedRequest and loaded. Each request type has a row without an
// ad; the interstitial has one ending, its countdown, and the rewarded ad has three: countdown,
// quick watch and refusal.
INSTANTIATE_TEST_SUITE_P(
    Situations, MockOutcomeTest,
    ::testing::Values(MockCase{"InterstitialNoneLoaded", false, false, {}, {"failed 1"}, {"failed 1"}},
                      MockCase{"InterstitialShownEndsWithItsCountdown",
                               false,
                               true,
                               [](MockProviderTest& t) {
                                 t.Seconds(2.5f);
                                 EXPECT_TRUE(t.transcript.heard.empty()) << "3 s of ad";
                                 EXPECT_TRUE(t.interstitial->gameObject()->activeSelf());
                               },
                               {},
                               {"end"}},
                      MockCase{"RewardedNoneLoaded", true, false, {}, {"failed 1"}, {"failed 1"}},
                      MockCase{"RewardedCountdownRunsOut",
                               true,
                               true,
                               [](MockProviderTest& t) {
                                 t.Seconds(4.5f);
                                 EXPECT_TRUE(t.transcript.heard.empty()) << "5 s of ad";
                               },
                               {},
                               {"watched"}},
                      MockCase{"RewardedQuickWatch",
                               true,
                               true,
                               [](MockProviderTest& t) {
                                 t.Seconds(1);
                                 // Pressed after 1 s of 5, so the answer comes from the button.
                                 // The 20 s that follow then show that the countdown does not add
                                 // a second "watched".
                                 t.rewarded->OnQuickWatchButtonClicked();
                                 EXPECT_EQ(t.transcript.heard, std::vector<std::string>{"watched"})
                                     << "at once";
                               },
                               {},
                               {"watched"}},
                      MockCase{"RewardedRefuse",
                               true,
                               true,
                               [](MockProviderTest& t) {
                                 t.Seconds(1);
                                 t.rewarded->OnRefuseButtonClicked();
                                 EXPECT_EQ(t.transcript.heard, std::vector<std::string>{"canceled"})
                                     << "at once";
                               },
                               {},
                               {"canceled"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(MockProviderTest, LoadsEachTypeAfterItsWaitAnnouncesItAndCountsAsAProvider) {
  Fixed(12, 3, 3);
  EXPECT_FALSE(AdProviders::IsAnyPresent());
  EventRecorder<AdReadyEvent> ready;
  StartProvider();
  EXPECT_TRUE(AdProviders::IsAnyPresent());
  Seconds(11.5f);
  EXPECT_TRUE(ready.events.empty());
  Seconds(0.5f);
  // Fatal on a mismatch, because the next lines index into the lists. Both waits end together, and
  // the interstitial is announced first.
  ASSERT_EQ(ready.events.size(), 2u);
  EXPECT_EQ(ready.events[0].adType, AdReadyEvent::INT_AD);
  EXPECT_EQ(ready.events[1].adType, AdReadyEvent::REWARDED_AD);
  EXPECT_EQ(ready.senders[0], ads);
  EXPECT_EQ(ads->numberOfLoadedAds, (std::array<int, 2>{1, 1}));
  EXPECT_EQ(log->Count("Ad ready"), 2u);
  // Time enough for two more waits of 12 s, so a provider that kept loading would show a count
  // above 1.
  Seconds(30);
  EXPECT_EQ(ads->numberOfLoadedAds, (std::array<int, 2>{1, 1})) << "one loaded ad per type at most";

  ads->SetEnabled(false);
  EXPECT_FALSE(AdProviders::IsAnyPresent());
  // An interstitial is loaded at this point, so the silence comes from the disabling and not from
  // a lack of ads; not even a failure is reported.
  Emit(transcript.Interstitial());
  EXPECT_TRUE(transcript.heard.empty()) << "a disabled provider hears nothing";
}

TEST_F(MockProviderTest, WithTheDefaultsARequestInTheFirstTenSecondsFindsNoAdAndShowsLastThreeToNineSeconds) {
  StartProvider();
  // Half a second short of the shortest default wait of 10 s.
  Seconds(9.5f);
  Emit(transcript.Interstitial());
  Emit(transcript.Rewarded());
  EXPECT_EQ(transcript.Take(), (std::vector<std::string>{"failed 1", "failed 1"}));

  std::set<int> lengths;
  // Lengths are drawn anew for each show; forty shows give both ends of the range a chance to turn
  // up.
  for (int shown = 0; shown < 40; ++shown) {
    Seconds(15.5f);  // the next load is done
    Emit(transcript.Interstitial());
    ASSERT_TRUE(interstitial->IsShowing());
    int seconds = 0;
    // Counts whole seconds until the end is heard. The limit of 20 stops the loop if it never is,
    // and the check after it then fails.
    while (transcript.heard.empty() && seconds < 20) {
      Seconds(1, 0.25f);
      ++seconds;
    }
    ASSERT_EQ(transcript.Take(), std::vector<std::string>{"end"});
    lengths.insert(seconds);
  }
  // The set is sorted, so its first element is the shortest show and its last the longest.
  EXPECT_EQ(*lengths.begin(), 3);
  EXPECT_EQ(*lengths.rbegin(), 9) << "the maximum of 10 is never reached";
}

TEST_F(MockProviderTest, TheCountdownShowsTheSecondsLeftAndClosesAsZeroShows) {
  Fixed(1, 3, 3);
  StartProvider();
  Seconds(1);
  Emit(transcript.Interstitial());
  // Read before any frame has run: the label already holds the full length when the emit returns.
  std::vector<std::string> texts{interstitialLabel->text()};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(interstitial->gameObject()->activeSelf());
    // Two half-second frames make one step of the countdown. The screen is checked before each
    // step, so it is still up at "1" and gone once "0" is written.
    Frames(2, 0.5f);
    texts.push_back(interstitialLabel->text());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"3", "2", "1", "0"}));
  EXPECT_FALSE(interstitial->gameObject()->activeSelf());
  EXPECT_EQ(transcript.heard, std::vector<std::string>{"end"});

  interstitial->fakeTimeResolution = 0.5f;
  Seconds(1);
  Emit(transcript.Interstitial());
  // With a step of 0.5 a single half-second frame takes the label from 3 to 2.5; the new step
  // applies from the next show on.
  Frames(1, 0.5f);
  EXPECT_EQ(interstitialLabel->text(), "2.5");
}

TEST_F(MockProviderTest, AFakeAdOnScreenHidesThePointerFromGameCodeThatPollsIt) {
  Fixed(1, 3, 3);
  StartProvider();
  Seconds(1);
  Emit(transcript.Interstitial());
  ASSERT_TRUE(interstitial->gameObject()->activeSelf());
  engine::Input::InjectPointerDown(0, {10, 10});
  Frames(1, 0.5f);
  EXPECT_FALSE(engine::Input::GetMouseButtonDown(0)) << "a tap on the fake ad";
  engine::Input::InjectPointerUp(0, {10, 10});
  // With the frame above this makes 3.5 s, past the 3 s of the ad. The pointer was released first,
  // so the next press counts as a new one.
  Frames(6, 0.5f);
  ASSERT_FALSE(interstitial->gameObject()->activeSelf());
  // The same spot as before, so only the ad on screen can explain the different result.
  engine::Input::InjectPointerDown(0, {10, 10});
  Frames(1, 0.5f);
  EXPECT_TRUE(engine::Input::GetMouseButtonDown(0)) << "the ad has ended";
}

TEST_F(MockProviderTest, ASecondRewardedRequestWhileTheFirstAdShowsFindsNoAdWithTheDefaults) {
  ads->minAdWaitTime = ads->maxAdWaitTime = 10;
  StartProvider();
  Seconds(10);
  Emit(transcript.Rewarded("A: "));
  ASSERT_TRUE(rewarded->IsShowing());
  Seconds(2);
  // The next load began when ad A was shown and needs 10 s, so after 2 s there is none for B. Only
  // B is answered; A's ad goes on undisturbed.
  Emit(transcript.Rewarded("B: "));
  EXPECT_EQ(transcript.Take(), std::vector<std::string>{"B: failed 1"}) << "the next ad is still loading";
  EXPECT_TRUE(rewarded->IsShowing());
}

TEST_F(MockProviderTest, ARefusedAdCallsTheCancelOnceAndItsStoppedCountdownCallsNothing) {
  Fixed(1, 3, 5);
  StartProvider();
  Seconds(1);
  Emit(transcript.Rewarded());
  Seconds(2);
  rewarded->OnRefuseButtonClicked();
  // The first refusal has used up the request's callbacks, so this click and the quick watch after
  // it have nothing left to call.
  rewarded->OnRefuseButtonClicked();
  rewarded->OnQuickWatchButtonClicked();
  Seconds(10);
  EXPECT_EQ(transcript.heard, std::vector<std::string>{"canceled"});
  // Two of the 5 s had passed at the refusal, which leaves 3; the 10 s since then have not changed
  // the label.
  EXPECT_EQ(rewardedLabel->text(), "3") << "the countdown stopped at the refusal";
}

// Fault mended: with the defaults a rewarded ad lasts up to 14 s and the next loads in 10 to 15 s,
// so a second ad can come while the first is on screen. The first request must still be answered.
TEST_F(MockProviderTest, AnAdDisplacedByTheNextOneIsAnsweredBeforeTheNewOneStarts) {
  // The first ads start at 10 s and would end at 24 s, while the next loads are done at 20 s. That
  // leaves 4 s in which a new ad can displace one still on screen.
  Fixed(10, 14, 14);
  StartProvider();
  Seconds(10);
  Emit(transcript.Rewarded("A: "));
  Emit(transcript.Interstitial("A: "));
  Seconds(10);  // the next two ads have loaded; both first ones are still on screen
  ASSERT_TRUE(rewarded->IsShowing());
  ASSERT_TRUE(interstitial->IsShowing());
  std::vector<std::string> heardWhenTheNewOneStarted;
  Emit(RewardedRequestedEvent([&] { transcript.heard.push_back("B: watched"); },
                              [&] { transcript.heard.push_back("B: canceled"); }, {}));
  // A displaced rewarded ad counts as canceled and earns nothing; a displaced interstitial has no
  // such outcome and simply ends.
  EXPECT_EQ(transcript.Take(), std::vector<std::string>{"A: canceled"});
  Emit(transcript.Interstitial("B: "));
  EXPECT_EQ(transcript.Take(), std::vector<std::string>{"A: end"});
  EXPECT_EQ(rewardedLabel->text(), "14") << "the new ad counts from its start";
  // The first ads have now existed for 14.5 s, past their 14 s, so an old countdown still running
  // would have spoken by now.
  Seconds(4.5f);
  EXPECT_TRUE(transcript.heard.empty()) << "the old countdowns were stopped";
  Seconds(10);
  EXPECT_EQ(transcript.Take(), (std::vector<std::string>{"B: watched", "B: end"}));
  const ads::AdCounts& counts = ads->Counts();
  // The displaced interstitial counts as shown like the one that ran to its end. Of the rewarded
  // ads, A is the cancelled one and B the watched one.
  EXPECT_EQ(counts.interstitialsShown, 2);
  EXPECT_EQ(counts.rewardedWatched, 1);
  EXPECT_EQ(counts.rewardedCancelled, 1);
  EXPECT_EQ(counts.interstitialsFailed + counts.rewardedFailed, 0);
}

TEST_F(MockProviderTest, AMissingScreenFailsTheRequestAsADisplayFailureAndKeepsTheAd) {
  Fixed(1, 3, 3);
  StartProvider();
  Seconds(1);
  // Two ways for a screen to be missing, treated alike: an object destroyed behind the provider's
  // reference, and a reference set to null.
  engine::DestroyImmediate(interstitial->gameObject());
  ads->fakeRewardedAd = nullptr;
  Emit(transcript.Interstitial());
  Emit(transcript.Rewarded());
  // A rewarded request that cannot be displayed hears the failure and then the cancel, whereas one
  // that finds no loaded ad hears the failure alone.
  EXPECT_EQ(transcript.heard, (std::vector<std::string>{"failed 3", "failed 3", "canceled"}));
  EXPECT_EQ(ads->numberOfLoadedAds, (std::array<int, 2>{1, 1}));
  EXPECT_EQ(ads->Counts().interstitialsFailed, 1);
  EXPECT_EQ(ads->Counts().rewardedFailed, 1);
  EXPECT_EQ(ads->Counts().interstitialsShown, 0);
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, "VantroAds: 'VantroAds' has no fakeInterstitialAd"));
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, "VantroAds: 'VantroAds' has no fakeRewardedAd"));
}

TEST_F(MockProviderTest, AScreenUnderAnInactiveParentFailsTheRequestWithoutKeepingItsCallback) {
  Fixed(1, 3, 3);
  engine::GameObject* hidden = engine::GameObject::Create("HiddenCanvas");
  hidden->SetActive(false);
  // Under an inactive parent the screen stays inactive in the hierarchy even when its own flag is
  // set, so the ad cannot be shown.
  interstitial->transform()->SetParent(hidden->transform());
  StartProvider();
  Seconds(1);
  Emit(transcript.Interstitial());
  EXPECT_EQ(transcript.Take(), std::vector<std::string>{"failed 3"});
  // The screen's own flag is off again; left on, the screen would appear by itself as soon as the
  // parent is activated.
  EXPECT_FALSE(interstitial->gameObject()->activeSelf());
  hidden->SetActive(true);
  Emit(transcript.Interstitial());
  Seconds(5);
  // A single "end" also shows that the failed request's callback was dropped; had it been kept, it
  // could answer here too.
  EXPECT_EQ(transcript.Take(), std::vector<std::string>{"end"}) << "the kept ad shows once it can";
}

TEST_F(MockProviderTest, ACountdownStepOfZeroOrLessCountsInSecondsWithAnError) {
  Fixed(1, 2, 2);
  // A step of 0 would never bring the countdown nearer to its end. With one-second steps instead,
  // the 2 s ad closes on time.
  interstitial->fakeTimeResolution = 0;
  StartProvider();
  Seconds(1);
  Emit(transcript.Interstitial());
  Seconds(2);
  EXPECT_EQ(transcript.heard, std::vector<std::string>{"end"});
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Error,
                            "FakeInterstitialAd: 'FakeInterstitial' has a fakeTimeResolution of 0"));
}

TEST_F(MockProviderTest, ALoadCutShortByDisablingStartsOverWhenEnabledAgain) {
  Fixed(10, 3, 3);
  StartProvider();
  Seconds(5);
  ads->gameObject()->SetActive(false);
  // Longer than a whole wait, so a load that went on while disabled would be finished by now.
  Seconds(20);
  ads->gameObject()->SetActive(true);
  EXPECT_EQ(ads->numberOfLoadedAds, (std::array<int, 2>{0, 0}));
  // The 5 s waited before the disabling do not count: 9.5 s after the restart there is still no
  // ad, and at 10 s both are there.
  Seconds(9.5f);
  EXPECT_EQ(ads->numberOfLoadedAds, (std::array<int, 2>{0, 0})) << "the load starts over";
  Seconds(0.5f);
  EXPECT_EQ(ads->numberOfLoadedAds, (std::array<int, 2>{1, 1}));
  Seconds(30);
  EXPECT_EQ(ads->numberOfLoadedAds, (std::array<int, 2>{1, 1}));
}

}  // namespace
}  // namespace ads_test
