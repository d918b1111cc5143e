/*
 * Drives the simulated ad network through simulated time and checks the reports it raises. A test
 * builds the network with chosen settings, initialises it, makes load and show calls, advances
 * frames, and reads the transcript that listens to the network. Reports travel through the
 * main-thread queue, so they appear only once frames have run, although the ad's state can change
 * within the call itself. Most outcomes are fixed by setting probabilities to 0 or 1; the seed
 * test leaves them random and compares whole runs.
 */
#include "sdk/ads/AdNetworkSimulation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/thread/MainThread.h"
#include "engine/time/Time.h"
#include "tests/sdk/ads/AdTranscript.h"
#include "tests/support/EngineFixture.h"

using sdk::AdErrorCode;
using sdk::AdFormat;
using sdk::AdNetworkSettings;
using sdk::AdNetworkSimulation;
using sdk::AdUnitState;
using sdk::AdViewer;
using Lines = std::vector<std::string>;

namespace {

constexpr const char* kInter = "int-unit";
constexpr const char* kRewarded = "rv-unit";
// The key test searches the log for this text, so it has to be distinctive enough not to turn up
// there by chance.
constexpr const char* kKey = "SECRET-sdk-key-5b1e";

// Settings without randomness in the outcome unless a test asks for it.
AdNetworkSettings Certain() {
  // The times are spaced so that tests can land between them: initialised at 0.5 s, loaded 1 s
  // after the request, reward 4 s into the show, end at 5 s.
  AdNetworkSettings s;
  s.initDelay = 0.5;
  s.loadLatency = 1.0;
  s.loadLatencyJitter = 0;
  s.fillRate = 1;
  s.displayFailureRate = 0;
  s.showLength = 5;
  s.rewardTime = 4;
  s.earlyCloseProbability = 0;
  s.clickProbability = 0;
  return s;
}

class AdNetworkSimulationTest : public testsupport::EngineTest {
 protected:
  // The network's listeners point into the transcript, so both are replaced together and the new
  // transcript listens before any call is made. Passing withKey as false leaves the key unset,
  // which makes later loads fail as not initialised.
  void Make(AdNetworkSettings settings, AdViewer viewer = AdViewer::Automatic, bool withKey = true) {
    transcript.reset();
    ads = std::make_unique<AdNetworkSimulation>(AdNetworkSimulation::Options{settings, viewer, false},
                                                engine::MainThread::Queue());
    transcript = std::make_unique<sdktest::AdTranscript>(*ads);
    if (withKey) ads->SetSdkKey(kKey);
  }
  // Initialised, with the time of the last report.
  void Initialise() {
    ads->InitializeSdk();
    // One second is longer than the 0.5 s initialisation delay that Certain sets.
    Seconds(1);
  }
  // Time moves in frames of 0.1 s, rounded to the nearest frame: 4.5 gives 45 frames and 0.2 gives
  // 2. Without the added half, a product just under a whole number would lose a frame.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 10 + 0.5), 0.1f); }
  [[nodiscard]] Lines Names() const { return transcript->Names(); }

  std::unique_ptr<AdNetworkSimulation> ads;
  std::unique_ptr<sdktest::AdTranscript> transcript;
};

// A client as the game's managers are: loads at initialisation and after every close or failure,
// shows whatever is ready each few seconds.
void PlayAgainst(AdNetworkSimulation& ads) {
  ads.onSdkInitialized.AddListener(std::function<void(const sdk::SdkConfiguration&)>([&ads](const auto&) {
    ads.LoadInterstitial(kInter);
    ads.LoadRewardedAd(kRewarded);
  }));
  auto reload = [&ads](AdFormat format) {
    // The variadic tail lets one body serve three signatures: load failure, close, and display
    // failure, which has one argument more.
    return [&ads, format](const std::string&, const auto&...) {
      // The reload waits 2 s, so a network that keeps failing is not asked again within its own
      // report. The queued item holds a plain reference, so this queue must not run on after the
      // network is destroyed.
      engine::MainThread::PostAfter(2.0, [&ads, format] {
        format == AdFormat::Rewarded ? ads.LoadRewardedAd(kRewarded) : ads.LoadInterstitial(kInter);
      });
    };
  };
  for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
    // The cast to the common base gives both branches one type, so a single reference can stand
    // for either format.
    auto& reports =
        format == AdFormat::Rewarded ? static_cast<sdk::FullscreenReports&>(ads.rewarded) : ads.interstitial;
    reports.onLoadFailed.AddListener(
        std::function<void(const std::string&, const sdk::ErrorInfo&)>(reload(format)));
    reports.onHidden.AddListener(std::function<void(const std::string&, const sdk::AdInfo&)>(reload(format)));
    reports.onDisplayFailed.AddListener(
        std::function<void(const std::string&, const sdk::ErrorInfo&, const sdk::AdInfo&)>(reload(format)));
  }
}

TEST_F(AdNetworkSimulationTest, TheSameSeedGivesTheSameReportsAndAnotherSeedOthers) {
  auto run = [this](int64_t seed) {
    // The compared lines include their times, so each run starts on a fresh engine.
    MakeEngine({});
    AdNetworkSettings s;  // the defaults: every kind of randomness in play
    s.seed = seed;
    s.fillRate = 0.6;
    s.displayFailureRate = 0.2;
    s.earlyCloseProbability = 0.3;
    s.clickProbability = 0.5;
    Make(s);
    PlayAgainst(*ads);
    ads->InitializeSdk();
    for (int second = 0; second < 240; ++second) {
      // Second 0 tries both formats; after that rewarded ads are tried on multiples of 7 and
      // interstitials on multiples of 11. The rewarded show checks readiness first, while the
      // interstitial does not, which is what produces the AdNotReady failures.
      if (second % 7 == 0 && ads->IsRewardedAdReady(kRewarded)) ads->ShowRewardedAd(kRewarded);
      if (second % 11 == 0) ads->ShowInterstitial(kInter);  // also when nothing is loaded
      Seconds(1);
    }
    // The lines are copied out before the transcript that owns them is destroyed.
    Lines lines = transcript->lines;
    transcript.reset();
    ads.reset();
    return lines;
  };
  const Lines first = run(7);
  const Lines again = run(7);
  const Lines other = run(8);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
  // The run exercised what the seed decides.
  std::string all;
  // Two runs in which little happened would also be equal, so the test requires that rewards,
  // closes, clicks and the different failures really occurred.
  for (const auto& line : first) all += line + "\n";
  for (const char* kind :
       {"rewarded reward", "rewarded hidden", "interstitial hidden", "load failed | int-unit NoFill",
        "display failed | int-unit AdNotReady", "display failed | rv-unit DisplayFailed", "clicked"})
    EXPECT_NE(all.find(kind), std::string::npos) << kind << " missing from\n" << all;
}

// One row of the table below. An empty settings function means that Certain is used unchanged, and
// the loop tests for that because calling an empty std::function throws.
struct CallCase {
  const char* title;
  std::function<void(AdNetworkSettings&)> settings;
  std::function<void(AdNetworkSimulation&)> calls;  // after initialisation
  Lines reports;                                    // report names, in order, after a few seconds
};

TEST_F(AdNetworkSimulationTest, CallsAndWhatTheyReport) {
  const std::vector<CallCase> cases = {
      {"a load fills after its latency",
       {},
       [](auto& a) { a.LoadInterstitial(kInter); },
       {"interstitial loaded"}},
      {"a load while loading does nothing",
       {},
       [](auto& a) {
         a.LoadRewardedAd(kRewarded);
         // The second request adds no second report; the expected list holds a single load.
         a.LoadRewardedAd(kRewarded);
       },
       {"rewarded loaded"}},
      {"with no fill every load fails",
       [](auto& s) { s.fillRate = 0; },
       [](auto& a) {
         a.LoadInterstitial(kInter);
         a.LoadRewardedAd(kRewarded);
       },
       {"interstitial load failed", "rewarded load failed"}},
      {"offline every load fails",
       [](auto& s) { s.offline = true; },
       [](auto& a) { a.LoadInterstitial(kInter); },
       {"interstitial load failed"}},
      {"a show with nothing loaded is a display failure",
       {},
       [](auto& a) { a.ShowInterstitial(kInter); },
       {"interstitial display failed"}},
      {"a second initialise reports initialised again",
       {},
       [](auto& a) { a.InitializeSdk(); },
       {"initialised"}},
      {"a loaded ad that fails to display goes back to not loaded",
       [](auto& s) { s.displayFailureRate = 1; },
       [](auto& a) {
         a.LoadRewardedAd(kRewarded);
         // The load fills at 1 s, so a show at 1.5 s finds the ad ready, and its failure still
         // falls within the 3 s the loop waits.
         engine::MainThread::PostAfter(1.5, [&a] { a.ShowRewardedAd(kRewarded); });
       },
       {"rewarded loaded", "rewarded display failed"}},
  };
  for (const CallCase& c : cases) {
    SCOPED_TRACE(c.title);
    MakeEngine({});
    AdNetworkSettings s = Certain();
    if (c.settings) c.settings(s);
    Make(s);
    Initialise();
    // Drops the report of the first initialisation, so the row that initialises twice sees only
    // the second one.
    transcript->lines.clear();
    c.calls(*ads);
    // Checked before any frame runs: callers may rely on not being re-entered from within their
    // own call.
    EXPECT_TRUE(transcript->lines.empty()) << "a report came inside the call that caused it";
    Seconds(3);
    EXPECT_EQ(Names(), c.reports);
  }
}

TEST_F(AdNetworkSimulationTest, ErrorsCarryTheirCause) {
  // Initialising and having a key are separate flags, because lacking either one ends in the same
  // NotInitialized error.
  struct Case {
    const char* title;
    std::function<void(AdNetworkSettings&)> settings;
    bool initialise;
    bool key;
    std::function<void(AdNetworkSimulation&)> calls;
    std::string expected;  // the line's report and detail
  };
  const std::vector<Case> cases = {
      {"no fill", [](auto& s) { s.fillRate = 0; }, true, true, [](auto& a) { a.LoadInterstitial(kInter); },
       "interstitial load failed | int-unit NoFill"},
      {"offline", [](auto& s) { s.offline = true; }, true, true, [](auto& a) { a.LoadRewardedAd(kRewarded); },
       "rewarded load failed | rv-unit Offline"},
      {"before initialisation",
       {},
       false,
       true,
       [](auto& a) { a.LoadInterstitial(kInter); },
       "interstitial load failed | int-unit NotInitialized"},
      {"initialised without a key",
       {},
       true,
       false,
       [](auto& a) { a.LoadInterstitial(kInter); },
       "interstitial load failed | int-unit NotInitialized"},
      {"nothing loaded",
       {},
       true,
       true,
       [](auto& a) { a.ShowRewardedAd(kRewarded); },
       "rewarded display failed | rv-unit AdNotReady"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    MakeEngine({});
    AdNetworkSettings s = Certain();
    if (c.settings) c.settings(s);
    Make(s, AdViewer::Automatic, c.key);
    if (c.initialise) Initialise();
    transcript->lines.clear();
    c.calls(*ads);
    Seconds(3);
    ASSERT_EQ(transcript->lines.size(), 1u);
    // Cuts the line after its first space, which removes the time. The rest holds the report name,
    // the unit and the error code to compare.
    EXPECT_EQ(transcript->lines[0].substr(transcript->lines[0].find(' ') + 1), c.expected);
  }
  // Of the rows above, only the one without a key initialises in that state, so this error comes
  // from there.
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, "initialised without an SDK key"));
}

TEST_F(AdNetworkSimulationTest, ARewardedAdReportsRewardAndCloseInTheOrderOfItsSettings) {
  struct Case {
    const char* title;
    bool hiddenBeforeReward;
    // Used as a probability: 0 means the ad is watched to its end and 1 means it is closed early
    // for certain.
    double earlyClose;
    Lines reports;
  };
  const std::vector<Case> cases = {
      {"watched, reward first",
       false,
       0,
       {"rewarded displayed", "rewarded revenue", "rewarded reward", "rewarded hidden"}},
      {"watched, close first",
       true,
       0,
       {"rewarded displayed", "rewarded revenue", "rewarded hidden", "rewarded reward"}},
      {"closed early: no reward", false, 1, {"rewarded displayed", "rewarded revenue", "rewarded hidden"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    MakeEngine({});
    AdNetworkSettings s = Certain();
    s.hiddenBeforeReward = c.hiddenBeforeReward;
    s.earlyCloseProbability = c.earlyClose;
    Make(s);
    Initialise();
    ads->LoadRewardedAd(kRewarded);
    // The ad fills after 1 s, so 1.5 s leaves it loaded and waiting.
    Seconds(1.5);
    ASSERT_TRUE(ads->IsRewardedAdReady(kRewarded));
    transcript->lines.clear();
    ads->ShowRewardedAd(kRewarded);
    // The state changes within the show call, before any frame has delivered the displayed report.
    // A caller that polls readiness straight afterwards already gets false.
    EXPECT_EQ(ads->StateOf(AdFormat::Rewarded, kRewarded), AdUnitState::Showing);
    EXPECT_FALSE(ads->IsRewardedAdReady(kRewarded));
    // Six seconds outlast the 5 s show, so the reward and the close have both been reported by
    // now.
    Seconds(6);
    EXPECT_EQ(Names(), c.reports);
    // A finished ad is used up, and the unit has to be loaded again before the next show.
    EXPECT_EQ(ads->StateOf(AdFormat::Rewarded, kRewarded), AdUnitState::NotLoaded);
    EXPECT_FALSE(ads->Showing().has_value());
  }
}

TEST_F(AdNetworkSimulationTest, APersonClosesTheAdAndEarnsTheRewardOnlyAfterTheRewardTime) {
  // The reward is due at 4 s: closing at 2 s is too early for it, and closing at 4.5 s comes after
  // it.
  for (double closeAfter : {2.0, 4.5}) {
    SCOPED_TRACE(closeAfter);
    MakeEngine({});
    Make(Certain(), AdViewer::Person);
    Initialise();
    ads->LoadRewardedAd(kRewarded);
    Seconds(1.5);
    ads->ShowRewardedAd(kRewarded);
    Seconds(closeAfter);
    ASSERT_TRUE(ads->Showing().has_value());
    // Removes the displayed and revenue reports, leaving only what the close causes.
    transcript->lines.clear();
    ads->CloseShowingAd();
    ads->CloseShowingAd();  // a second close finds nothing to close
    // Two frames are enough for the queued reports of the close to arrive.
    Seconds(0.2);
    const Lines expected =
        closeAfter > 4 ? Lines{"rewarded reward", "rewarded hidden"} : Lines{"rewarded hidden"};
    EXPECT_EQ(Names(), expected);
  }
  Seconds(60);
  EXPECT_FALSE(ads->Showing().has_value()) << "a person's ad waits for the person";
}

TEST_F(AdNetworkSimulationTest, ASecondFullScreenAdWhileOneShowsFailsToDisplay) {
  Make(Certain(), AdViewer::Person);
  Initialise();
  ads->LoadRewardedAd(kRewarded);
  ads->LoadInterstitial(kInter);
  Seconds(1.5);
  ads->ShowRewardedAd(kRewarded);
  ads->ShowInterstitial(kInter);
  Seconds(0.2);
  // The line begins with a time, so only its end is compared.
  EXPECT_TRUE(transcript->lines.back().ends_with("interstitial display failed | int-unit AlreadyShowing"))
      << transcript->lines.back();
  EXPECT_TRUE(ads->IsInterstitialReady(kInter)) << "the interstitial stays loaded for later";
}

TEST_F(AdNetworkSimulationTest, BannersLoadOnceInitialisedShowWhileShownAndRetryAfterAFailure) {
  AdNetworkSettings s = Certain();
  s.fillRate = 0;
  // The first failed load falls within the 2 s after initialising. The following 12 s contain one
  // refresh of 10 s but not two, so exactly one more failure is expected, making three reports
  // with the initialisation.
  s.bannerRefresh = 10;
  Make(s);
  ads->CreateBanner("banner-unit", sdk::BannerPosition::BottomCenter);
  ads->ShowBanner("banner-unit");
  Seconds(3);
  EXPECT_TRUE(transcript->lines.empty()) << "a banner waits for initialisation";
  Initialise();
  Seconds(1);
  EXPECT_EQ(Names(), (Lines{"initialised", "banner load failed"}));
  EXPECT_FALSE(ads->IsBannerVisible("banner-unit"));
  Seconds(12);
  EXPECT_EQ(Names().back(), "banner load failed") << "tried again after the refresh time";
  EXPECT_EQ(Names().size(), 3u);

  MakeEngine({});
  Make(Certain());
  Initialise();
  ads->CreateBanner("banner-unit", sdk::BannerPosition::TopLeft);
  // Creating the banner is enough to load it once the network is initialised; no show call is
  // needed.
  Seconds(1.5);
  EXPECT_EQ(Names().back(), "banner loaded");
  EXPECT_FALSE(ads->IsBannerVisible("banner-unit")) << "loaded but not shown";
  ads->ShowBanner("banner-unit");
  // Visibility needs both a loaded banner and a show call, and it follows show and hide at once
  // without a frame in between.
  EXPECT_TRUE(ads->IsBannerVisible("banner-unit"));
  ads->HideBanner("banner-unit");
  EXPECT_FALSE(ads->IsBannerVisible("banner-unit"));
  ads->ShowBanner("never-created");
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Warning, "\"never-created\", which has no banner"));
}

TEST_F(AdNetworkSimulationTest, TheSdkKeyIsNeverLogged) {
  AdNetworkSettings s = Certain();
  // Partial rates make successes and failures both likely, so the messages of more code paths get
  // searched for the key.
  s.fillRate = 0.5;
  s.displayFailureRate = 0.3;
  Make(s);
  PlayAgainst(*ads);
  ads->InitializeSdk();
  ads->InitializeSdk();
  for (int i = 0; i < 60; ++i) {
    ads->ShowRewardedAd(kRewarded);
    ads->CreateBanner("banner", sdk::BannerPosition::Centered);
    Seconds(1);
  }
  // With an empty log the loop below would pass without checking anything.
  ASSERT_FALSE(log->Entries().empty());
  for (const engine::LogEntry& entry : log->Entries())
    EXPECT_EQ(entry.text.find(kKey), std::string::npos) << entry.text;
}

TEST_F(AdNetworkSimulationTest, ReportsOfAGoneNetworkAreDropped) {
  Make(Certain());
  ads->InitializeSdk();
  ads->LoadInterstitial(kInter);
  // The transcript can go first because no frame runs, and so no queued report is delivered,
  // before the network goes too.
  transcript.reset();
  ads.reset();
  // Confirms that work is still queued when the network is destroyed; otherwise the test would
  // prove nothing.
  ASSERT_GT(engine::MainThread::Queue()->PendingCount(), 0u);
  Seconds(3);  // the queued items find the network gone (AddressSanitizer would see a use after free)
  // The orphaned items were taken off the queue and did not stay behind.
  EXPECT_EQ(engine::MainThread::Queue()->PendingCount(), 0u);
}

}  // namespace
