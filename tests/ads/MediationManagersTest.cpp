/*
 * Drives the interstitial, rewarded and banner managers directly against a scripted SDK, without
 * facade or scenes. A test makes a request, fires the SDK's reports in a chosen order, and
 * compares what the requester heard with the calls the SDK received. The managers hold one set of
 * callbacks at a time, so much of the checking is about which request a report reaches after a
 * replacement, an answer or a nested request. The rest covers the delay before a failed load is
 * tried again, and managers that outlive their SDK or are destroyed with a reload pending.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/mediation/MaxBannerAdManager.h"
#include "ads/mediation/MaxInterstitialAdManager.h"
#include "ads/mediation/MaxRevardedAdManager.h"
#include "engine/core/GameObject.h"
#include "sdk/ads/ScriptedAdMediation.h"
#include "tests/ads/AdsTestSupport.h"

namespace ads_test {
namespace {

using sdk::AdFormat;
using sdk::ScriptedAdMediation;
using WaveloSDK::MaxBannerAdManager;
using WaveloSDK::MaxInterstitialAdManager;
using WaveloSDK::MaxRevardedAdManager;

// The expected call texts spell these units out, so a change here has to be made there too.
constexpr const char* kInterstitialUnit = "int-unit";
constexpr const char* kRewardedUnit = "rv-unit";

// An empty component that gives the managers an owner on a real game object, which a test can then
// deactivate.
class Owner : public engine::MonoBehaviour {};

// The two full-screen managers over the scripted SDK, registered as the integration registers them.
class MediationTest : public AdsTest {
 public:
  void SetUp() override {
    AdsTest::SetUp();
    owner = engine::GameObject::Create("Integration")->AddComponent<Owner>();
    interstitial = std::make_unique<MaxInterstitialAdManager>(owner, kInterstitialUnit, sdkShared);
    rewarded = std::make_unique<MaxRevardedAdManager>(owner, kRewardedUnit, sdkShared);
    // The loads expected after initialisation are listed in this order of registration, with a
    // banner registered later coming last.
    interstitial->Register();
    rewarded->Register();
  }
  void TearDown() override {
    // The managers go before the base teardown takes the engine they were built in.
    interstitial.reset();
    rewarded.reset();
    AdsTest::TearDown();
  }

  // Calls made since the last look.
  std::vector<std::string> NewCalls() {
    // Returns the calls from the last look to the end: with 3 seen and 5 recorded, the last 2.
    // Several tests call it and drop the result just to mark earlier calls as seen.
    std::vector<std::string> calls(sdkDouble.calls.begin() + static_cast<long>(_seen), sdkDouble.calls.end());
    _seen = sdkDouble.calls.size();
    return calls;
  }
  // Counts over the whole record and leaves the mark of NewCalls where it is.
  [[nodiscard]] size_t CountOf(const std::string& call) const {
    return static_cast<size_t>(std::count(sdkDouble.calls.begin(), sdkDouble.calls.end(), call));
  }

  std::shared_ptr<ScriptedAdMediation> sdkShared = std::make_shared<ScriptedAdMediation>();
  // Bound to the object and not to the pointer, so it must stay below sdkShared in the class and
  // is dead once the last owner lets go.
  ScriptedAdMediation& sdkDouble = *sdkShared;
  Owner* owner = nullptr;
  std::unique_ptr<MaxInterstitialAdManager> interstitial;
  std::unique_ptr<MaxRevardedAdManager> rewarded;

 private:
  size_t _seen = 0;
};

using Script = std::function<void(MediationTest&)>;

// The SDK's reports in the order a case fires them.
Script Hidden(AdFormat f) {
  // Returns an action to run later, so a table of cases can list reports before any fixture
  // exists.
  return [f](MediationTest& t) {
    t.sdkDouble.FireHidden(f, f == AdFormat::Rewarded ? kRewardedUnit : kInterstitialUnit);
  };
}
Script DisplayFailed(AdFormat f) {
  return [f](MediationTest& t) {
    t.sdkDouble.FireDisplayFailed(f, f == AdFormat::Rewarded ? kRewardedUnit : kInterstitialUnit);
  };
}
Script LoadFailed(AdFormat f) {
  return [f](MediationTest& t) {
    t.sdkDouble.FireLoadFailed(f, f == AdFormat::Rewarded ? kRewardedUnit : kInterstitialUnit);
  };
}
Script Reward() {
  return [](MediationTest& t) { t.sdkDouble.FireReward(kRewardedUnit); };
}
Script Displayed(AdFormat f) {
  return [f](MediationTest& t) {
    const char* unit = f == AdFormat::Rewarded ? kRewardedUnit : kInterstitialUnit;
    // Shown, clicked and paid come as a group because none of them may reach the requester or
    // start a load; the cases that use it expect only what the close brings.
    t.sdkDouble.FireDisplayed(f, unit);
    t.sdkDouble.FireClicked(f, unit);
    t.sdkDouble.FireRevenuePaid(f, unit);
  };
}

struct OutcomeCase {
  std::string name;
  bool ready;                   // rewarded: whether the SDK has an ad when asked
  std::vector<Script> reports;  // fired after the request returned
  // Heard before the request returned, thus without any report.
  std::vector<std::string> sync;
  // The whole transcript at the end, so it repeats what `sync` already holds.
  std::vector<std::string> heard;
  std::vector<std::string> callsAfter;  // SDK calls the reports led to
  friend void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }
};

class InterstitialOutcomeTest : public MediationTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(InterstitialOutcomeTest, TheRequesterHearsWhatTheSdkReports) {
  const OutcomeCase& c = GetParam();
  // Drops the calls made during set-up, so that the next look shows the request's own.
  NewCalls();
  InterstitialRequestedEvent request = transcript.Interstitial();
  interstitial->ShowInterstitialAd(request.onInterstitialEnd, request.onInterstitialFailed);
  // The interstitial manager asks for the show without first asking whether an ad is loaded, so
  // `ready` plays no part in these cases.
  EXPECT_EQ(NewCalls(), std::vector<std::string>{"ShowInterstitial(int-unit)"}) << "no readiness test";
  EXPECT_EQ(transcript.heard, c.sync);
  for (const Script& report : c.reports) report(*this);
  EXPECT_EQ(transcript.heard, c.heard);
  EXPECT_EQ(NewCalls(), c.callsAfter);
}

// A close answers "end" and a failed show gives code 3, and both load the next ad at once. A
// failed load gives code 2 with no call yet, because its reload waits for the back-off. If the SDK
// stays silent, so does the manager.
INSTANTIATE_TEST_SUITE_P(
    MediationPath, InterstitialOutcomeTest,
    ::testing::Values(
        OutcomeCase{"ShownAndClosed",
                    true,
                    {Displayed(AdFormat::Interstitial), Hidden(AdFormat::Interstitial)},
                    {},
                    {"end"},
                    {"LoadInterstitial(int-unit)"}},
        OutcomeCase{"ShowFailed",
                    true,
                    {DisplayFailed(AdFormat::Interstitial)},
                    {},
                    {"failed 3"},
                    {"LoadInterstitial(int-unit)"}},
        OutcomeCase{"LoadFailedWhileHeld", true, {LoadFailed(AdFormat::Interstitial)}, {}, {"failed 2"}, {}},
        OutcomeCase{"SdkReportsNothing", false, {}, {}, {}, {}}),
    [](const auto& info) { return info.param.name; });

class RewardedOutcomeTest : public MediationTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(RewardedOutcomeTest, TheRequesterHearsOneOutcomeDecidedByTheFirstReport) {
  const OutcomeCase& c = GetParam();
  sdkDouble.SetRewardedReady(kRewardedUnit, c.ready);
  NewCalls();
  // Three separate events are built here, but their callbacks write to the same transcript, so
  // taking one from each is the same as using a single event.
  rewarded->ShowRewardedAd(transcript.Rewarded().onRewardedWatched, transcript.Rewarded().onRewardedCanceled,
                           transcript.Rewarded().onRewardedFailed);
  std::vector<std::string> expectedCalls{"IsRewardedAdReady(rv-unit)"};
  // Without a ready ad the manager stops after asking, and the SDK is not told to show anything.
  if (c.ready) expectedCalls.emplace_back("ShowRewardedAd(rv-unit)");
  EXPECT_EQ(NewCalls(), expectedCalls) << "no load is started by the request";
  EXPECT_EQ(transcript.heard, c.sync) << "before the request returned";
  for (const Script& report : c.reports) report(*this);
  EXPECT_EQ(transcript.heard, c.heard);
  EXPECT_EQ(NewCalls(), c.callsAfter);
}

// With no ad ready the cancel comes at once, and a later reward reaches nobody. Otherwise reward
// then close gives "watched", while close then reward gives "canceled". Failures do not end the
// request: a failed show followed by a close is heard as code 3 and then "canceled", with a load
// for each, and a reward after a failed load is still heard as "watched".
INSTANTIATE_TEST_SUITE_P(
    MediationPath, RewardedOutcomeTest,
    ::testing::Values(OutcomeCase{"NoAdReady",
                                  false,
                                  {Reward(), Hidden(AdFormat::Rewarded)},
                                  {"canceled"},
                                  {"canceled"},
                                  {"LoadRewardedAd(rv-unit)"}},
                      OutcomeCase{"RewardThenClose",
                                  true,
                                  {Displayed(AdFormat::Rewarded), Reward(), Hidden(AdFormat::Rewarded)},
                                  {},
                                  {"watched"},
                                  {"LoadRewardedAd(rv-unit)"}},
                      OutcomeCase{"CloseThenReward",
                                  true,
                                  {Hidden(AdFormat::Rewarded), Reward()},
                                  {},
                                  {"canceled"},
                                  {"LoadRewardedAd(rv-unit)"}},
                      OutcomeCase{"CloseWithoutReward",
                                  true,
                                  {Hidden(AdFormat::Rewarded)},
                                  {},
                                  {"canceled"},
                                  {"LoadRewardedAd(rv-unit)"}},
                      OutcomeCase{"ShowFailed",
                                  true,
                                  {DisplayFailed(AdFormat::Rewarded), Hidden(AdFormat::Rewarded)},
                                  {},
                                  {"failed 3", "canceled"},
                                  {"LoadRewardedAd(rv-unit)", "LoadRewardedAd(rv-unit)"}},
                      OutcomeCase{"LoadFailedWhileHeld",
                                  true,
                                  {LoadFailed(AdFormat::Rewarded), Reward()},
                                  {},
                                  {"failed 2", "watched"},
                                  {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(MediationTest, EveryManagerLoadsWhenTheSdkReportsItIsInitialised) {
  MaxBannerAdManager banner("banner-unit", sdk::BannerPosition::TopRight, sdkShared);
  banner.Register();
  NewCalls();
  sdkDouble.FireSdkInitialized();
  // One load or creation per manager, made only when the SDK reports in.
  EXPECT_EQ(NewCalls(), (std::vector<std::string>{"LoadInterstitial(int-unit)", "LoadRewardedAd(rv-unit)",
                                                  "CreateBanner(banner-unit, TopRight)"}));
  interstitial->Unregister();
  rewarded->Unregister();
  banner.Unregister();
  sdkDouble.FireSdkInitialized();
  sdkDouble.FireLoadFailed(AdFormat::Interstitial, kInterstitialUnit);
  EXPECT_TRUE(NewCalls().empty()) << "unregistered managers hear nothing";
  // The load failure fired after unregistering was not counted either, so no reload is pending.
  EXPECT_EQ(interstitial->RetryAttempt(), 0);
}

TEST_F(MediationTest, AnEmptyRequestReplacesTheHeldCallbacksSoLaterReportsReachNobody) {
  InterstitialRequestedEvent first = transcript.Interstitial("A: ");
  interstitial->ShowInterstitialAd(first.onInterstitialEnd, first.onInterstitialFailed);
  // Empty callbacks still count as a request and push out both of A's, so the three reports below
  // find nothing to call.
  interstitial->ShowInterstitialAd({}, {});  // the periodic requester's
  sdkDouble.FireHidden(AdFormat::Interstitial, kInterstitialUnit);
  sdkDouble.FireDisplayFailed(AdFormat::Interstitial, kInterstitialUnit);
  sdkDouble.FireLoadFailed(AdFormat::Interstitial, kInterstitialUnit);
  EXPECT_TRUE(transcript.heard.empty());
}

TEST_F(MediationTest, ALateLoadFailureReachesTheFailureCallbackOfAnAnsweredRequest) {
  InterstitialRequestedEvent i = transcript.Interstitial("I: ");
  interstitial->ShowInterstitialAd(i.onInterstitialEnd, i.onInterstitialFailed);
  sdkDouble.FireHidden(AdFormat::Interstitial, kInterstitialUnit);
  sdkDouble.SetRewardedReady(kRewardedUnit, true);
  RewardedRequestedEvent r = transcript.Rewarded("R: ");
  rewarded->ShowRewardedAd(r.onRewardedWatched, r.onRewardedCanceled, r.onRewardedFailed);
  sdkDouble.FireReward(kRewardedUnit);
  sdkDouble.FireHidden(AdFormat::Rewarded, kRewardedUnit);
  // Lets a long time pass to show that the failure callback of an answered request does not
  // expire.
  Frames(600, 1);  // ten minutes later
  sdkDouble.FireLoadFailed(AdFormat::Interstitial, kInterstitialUnit);
  sdkDouble.FireLoadFailed(AdFormat::Rewarded, kRewardedUnit);
  // Each request is answered once in the normal way, and its failure callback then still hears
  // code 2.
  EXPECT_EQ(transcript.heard,
            (std::vector<std::string>{"I: end", "R: watched", "I: failed 2", "R: failed 2"}));
}

TEST_F(MediationTest, ASecondRewardedRequestTakesOverTheFirstAdsOutcome) {
  sdkDouble.SetRewardedReady(kRewardedUnit, true);
  RewardedRequestedEvent a = transcript.Rewarded("A: ");
  RewardedRequestedEvent b = transcript.Rewarded("B: ");
  rewarded->ShowRewardedAd(a.onRewardedWatched, a.onRewardedCanceled, a.onRewardedFailed);
  // Takes the place of A's callbacks while A's ad is still up, so the single reward and close
  // below are credited to B.
  rewarded->ShowRewardedAd(b.onRewardedWatched, b.onRewardedCanceled, b.onRewardedFailed);
  sdkDouble.FireReward(kRewardedUnit);
  sdkDouble.FireHidden(AdFormat::Rewarded, kRewardedUnit);
  EXPECT_EQ(transcript.Take(), std::vector<std::string>{"B: watched"});

  rewarded->ShowRewardedAd(a.onRewardedWatched, a.onRewardedCanceled, a.onRewardedFailed);
  sdkDouble.SetRewardedReady(kRewardedUnit, false);
  // B is refused at once, yet it has already replaced A's callbacks; that is why the reward and
  // close that follow are heard by nobody.
  rewarded->ShowRewardedAd(b.onRewardedWatched, b.onRewardedCanceled, b.onRewardedFailed);
  EXPECT_EQ(transcript.Take(), std::vector<std::string>{"B: canceled"}) << "at once: no ad ready";
  sdkDouble.FireReward(kRewardedUnit);
  sdkDouble.FireHidden(AdFormat::Rewarded, kRewardedUnit);
  EXPECT_TRUE(transcript.heard.empty()) << "A's ad ends with nobody to tell";
}

TEST_F(MediationTest, TheGamesRewardedRequestWithNoAdReadyHearsNothing) {
  bool watched = false;
  // With no cancel callback given, the refusal makes no sound, and the watched callback is dropped
  // along with it.
  rewarded->ShowRewardedAd([&] { watched = true; }, {}, {});
  sdkDouble.FireReward(kRewardedUnit);
  EXPECT_FALSE(watched) << "the request was cancelled at once, silently";
}

TEST_F(MediationTest, ACallbackThatMakesTheNextRequestKeepsThatRequestsCallbacks) {
  sdkDouble.SetRewardedReady(kRewardedUnit, true);
  RewardedRequestedEvent next = transcript.Rewarded("next: ");
  rewarded->ShowRewardedAd(
      [&] {
        transcript.heard.push_back("first: watched");
        // Runs inside the reward report. The manager has to let go of the first callbacks before
        // calling them, or clearing up afterwards would wipe out the ones stored here.
        rewarded->ShowRewardedAd(next.onRewardedWatched, next.onRewardedCanceled, next.onRewardedFailed);
      },
      {}, {});
  sdkDouble.FireReward(kRewardedUnit);
  sdkDouble.FireHidden(AdFormat::Rewarded, kRewardedUnit);
  // The close reports the first ad's end, but by then the second request holds the callbacks, so
  // it is the one that hears the cancel.
  EXPECT_EQ(transcript.heard, (std::vector<std::string>{"first: watched", "next: canceled"}));

  // An interstitial end that asks for the next interstitial at once.
  InterstitialRequestedEvent again = transcript.Interstitial("again: ");
  // The same nesting for interstitials: the first close runs the outer callback, which stores the
  // inner one, and the second close runs that.
  interstitial->ShowInterstitialAd([&] { interstitial->ShowInterstitialAd(again.onInterstitialEnd, {}); },
                                   {});
  sdkDouble.FireHidden(AdFormat::Interstitial, kInterstitialUnit);
  sdkDouble.FireHidden(AdFormat::Interstitial, kInterstitialUnit);
  EXPECT_EQ(transcript.heard.back(), "again: end");
}

TEST_F(MediationTest, ARequesterCallbackThatThrowsIsLoggedAndTheReloadStillHappens) {
  interstitial->ShowInterstitialAd([] { throw std::runtime_error("boom"); }, {});
  NewCalls();
  sdkDouble.FireHidden(AdFormat::Interstitial, kInterstitialUnit);
  // The exception stops in the manager, so the next ad is still loaded and the SDK's report
  // returns normally.
  EXPECT_EQ(NewCalls(), std::vector<std::string>{"LoadInterstitial(int-unit)"});
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Error,
                            "MaxInterstitialAdManager: the requester's end callback failed: boom"));
}

// The back-off, for both managers: seconds from each failure to the reload it schedules.
struct BackOffCase {
  std::string name;
  AdFormat format;
  friend void PrintTo(const BackOffCase& c, std::ostream* os) { *os << c.name; }
};

class BackOffTest : public MediationTest, public ::testing::WithParamInterface<BackOffCase> {
 public:
  [[nodiscard]] std::string LoadCall() const {
    return GetParam().format == AdFormat::Rewarded ? "LoadRewardedAd(rv-unit)" : "LoadInterstitial(int-unit)";
  }
  [[nodiscard]] const char* Unit() const {
    return GetParam().format == AdFormat::Rewarded ? kRewardedUnit : kInterstitialUnit;
  }
  // Fires a load failure and returns the seconds of frames until its reload is asked for.
  float SecondsToReload(float dt = 0.5f) {
    // Watches for the load count to move, one frame at a time. With 0.5 s frames a 2 s delay is
    // found after four of them; steps of 0.5 and 0.25 add up exactly in a float, so results can be
    // compared for equality.
    size_t before = CountOf(LoadCall());
    sdkDouble.FireLoadFailed(GetParam().format, Unit());
    float waited = 0;
    // The limit lies well above the longest delay of 64 s, so a reload that does not come ends as
    // a wrong number and not as an endless loop.
    while (CountOf(LoadCall()) == before && waited < 200) {
      Frames(1, dt);
      waited += dt;
    }
    return waited;
  }
};

TEST_P(BackOffTest, DelaysDoubleFromTwoToSixtyFourSecondsAndStartOverAfterALoad) {
  std::vector<float> delays;
  for (int failure = 0; failure < 7; ++failure) delays.push_back(SecondsToReload());
  // The delay is 2 to the power of the failures in a row, held at 64: the sixth gives 64 and the
  // seventh would give 128 but stays there.
  EXPECT_EQ(delays, (std::vector<float>{2, 4, 8, 16, 32, 64, 64}));
  // The count itself goes on past the point where the delay stops growing.
  EXPECT_EQ(GetParam().format == AdFormat::Rewarded ? rewarded->RetryAttempt() : interstitial->RetryAttempt(),
            7);
  sdkDouble.FireLoaded(GetParam().format, Unit());
  // A successful load sets the count back to zero, so this failure is the first again.
  EXPECT_EQ(SecondsToReload(), 2);
  // A close leaves the count as it is and reloads at once.
  size_t before = CountOf(LoadCall());
  sdkDouble.FireHidden(GetParam().format, Unit());
  EXPECT_EQ(CountOf(LoadCall()), before + 1);
  // The close did not reset the count of 1, so the next failure is the second in a row and waits 4
  // s.
  EXPECT_EQ(SecondsToReload(), 4);
}

// Fault mended: a reload timed on the owner stopped with the owner's object and with a paused game.
TEST_P(BackOffTest, TheReloadComesOnRealTimeWhileTheOwnerIsInactiveAndTheGameIsPaused) {
  owner->gameObject()->SetActive(false);
  // Game time stands still from here on. The fixture derives real time from frames, so the frames
  // run below still move the clock that reloads are timed by.
  engine::Time::SetTimeScale(0);
  EXPECT_EQ(SecondsToReload(), 2);
  // A shorter frame gives the same kind of result, 16 frames for 4 s, so the delay is measured in
  // time and not in frames.
  EXPECT_EQ(SecondsToReload(0.25f), 4);
}

TEST_P(BackOffTest, AReloadScheduledByAManagerThatIsGoneDoesNothing) {
  sdkDouble.FireLoadFailed(GetParam().format, Unit());
  size_t before = CountOf(LoadCall());
  // Both managers are destroyed while the reload is pending, and the ten seconds that follow run
  // well past its 2 s delay.
  interstitial.reset();
  rewarded.reset();
  Frames(10, 1);
  EXPECT_EQ(CountOf(LoadCall()), before);
}

// Fault mended: every failure scheduled a reload of its own, so chains of retries added up.
TEST_P(BackOffTest, AFailureWhileAReloadIsPendingJoinsItAndALoadCancelsIt) {
  sdkDouble.FireLoadFailed(GetParam().format, Unit());
  // Adds no reload of its own but still counts as a failure, which is why the next one below is
  // the third.
  sdkDouble.FireLoadFailed(GetParam().format, Unit());
  size_t before = CountOf(LoadCall());
  // Long enough for a second reload to show itself if one had been scheduled: even a 4 s delay
  // would be over many times.
  Frames(40, 1);
  EXPECT_EQ(CountOf(LoadCall()), before + 1) << "one reload, when the first failure's delay ran out";

  sdkDouble.FireLoadFailed(GetParam().format, Unit());  // the third in a row: 8 s
  sdkDouble.FireLoaded(GetParam().format, Unit());
  // Counted again, because the joined reload above added one.
  before = CountOf(LoadCall());
  Frames(40, 1);
  EXPECT_EQ(CountOf(LoadCall()), before) << "loaded: the pending reload is dropped";
  EXPECT_EQ(SecondsToReload(), 2) << "and the back-off starts over";
}

INSTANTIATE_TEST_SUITE_P(Managers, BackOffTest,
                         ::testing::Values(BackOffCase{"Interstitial", AdFormat::Interstitial},
                                           BackOffCase{"Rewarded", AdFormat::Rewarded}),
                         [](const auto& info) { return info.param.name; });

// At shutdown the SDK goes before the scenes: the managers must not touch it afterwards.
TEST_F(MediationTest, ManagersOutlivingTheirSdkLeaveItAloneAndAnswerNoAd) {
  MaxBannerAdManager banner("banner-unit", sdk::BannerPosition::BottomCenter, sdkShared);
  banner.Register();
  std::weak_ptr<ScriptedAdMediation> gone = sdkShared;
  // Moves the fixture's own reference into a holder that can be dropped on the spot. The SDK then
  // dies only if the managers kept no owning reference, which the assertion checks.
  auto keep = std::make_unique<std::shared_ptr<ScriptedAdMediation>>(std::move(sdkShared));
  keep.reset();  // the test's reference (sdkDouble) is not used below
  ASSERT_TRUE(gone.expired());
  InterstitialRequestedEvent i = transcript.Interstitial();
  interstitial->ShowInterstitialAd(i.onInterstitialEnd, i.onInterstitialFailed);
  RewardedRequestedEvent r = transcript.Rewarded();
  rewarded->ShowRewardedAd(r.onRewardedWatched, r.onRewardedCanceled, r.onRewardedFailed);
  // The banner manager is called as well; it has no requester to answer, so the point is that the
  // call and the Unregister below do no harm.
  banner.ShowBanner();
  interstitial->Unregister();
  rewarded->Unregister();
  banner.Unregister();
  // Both requests are answered at once even without an SDK: code 1 for the interstitial and a
  // cancel for the rewarded ad.
  EXPECT_EQ(transcript.heard, (std::vector<std::string>{"failed 1", "canceled"}));
}

TEST_F(MediationTest, TheBannerIsCreatedAtInitialisationAndAnEarlyShowIsAppliedThen) {
  MaxBannerAdManager banner("banner-unit", sdk::BannerPosition::BottomCenter, sdkShared);
  banner.Register();
  NewCalls();
  banner.ShowBanner();
  // The early show goes to the SDK as it is and is also remembered, since no banner exists yet for
  // it to act on.
  EXPECT_EQ(NewCalls(), std::vector<std::string>{"ShowBanner(banner-unit)"}) << "passed on unchanged";
  sdkDouble.FireSdkInitialized();
  EXPECT_EQ(NewCalls(),
            (std::vector<std::string>{"LoadInterstitial(int-unit)", "LoadRewardedAd(rv-unit)",
                                      "CreateBanner(banner-unit, BottomCenter)", "ShowBanner(banner-unit)"}));
  banner.HideBanner();
  banner.ShowBanner();
  // Once the banner exists, each call is passed on exactly once.
  EXPECT_EQ(NewCalls(), (std::vector<std::string>{"HideBanner(banner-unit)", "ShowBanner(banner-unit)"}));

  MaxBannerAdManager hidden("other-unit", sdk::BannerPosition::TopLeft, sdkShared);
  hidden.Register();
  hidden.ShowBanner();
  // Withdraws the remembered show before initialisation, so creation must not be followed by one.
  hidden.HideBanner();
  NewCalls();
  sdkDouble.FireSdkInitialized();
  std::vector<std::string> calls = NewCalls();
  // The other managers are still registered and react to the same report, so the calls are picked
  // out by unit instead of comparing the whole list.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "ShowBanner(other-unit)"), 0) << "the hide took it back";
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "CreateBanner(other-unit, TopLeft)"), 1);
}

}  // namespace
}  // namespace ads_test
