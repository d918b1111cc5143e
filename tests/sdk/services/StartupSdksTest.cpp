// The dependency check, the social and the attribution stand-ins: answers on the main thread in a
// later frame, as their settings say, and only to receivers that still live.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/thread/MainThread.h"
#include "engine/time/Time.h"
#include "sdk/attribution/AttributionSimulation.h"
#include "sdk/core/IfAlive.h"
#include "sdk/services/DependencyCheckSimulation.h"
#include "sdk/social/SocialSimulation.h"
#include "tests/support/EngineFixture.h"

using namespace sdk;

namespace {

class StartupSdksTest : public testsupport::EngineTest {};

TEST_F(StartupSdksTest, TheDependencyCheckAnswersItsStatusAfterItsLatency) {
  for (DependencyStatus status : {DependencyStatus::Available, DependencyStatus::UnavilableMissing,
                                  DependencyStatus::UnavailableUpdaterequired}) {
    SCOPED_TRACE(DependencyStatusName(status));
    // A new engine restarts the clock, so each status is expected at 0.5 although the round before
    // ran a full second.
    MakeEngine({});
    DependencyCheckSimulation check({status, 0.5}, engine::MainThread::Queue());
    std::vector<std::string> answers;
    check.CheckAndFixDependenciesAsync([&answers](DependencyStatus s) {
      // One decimal hides the rounding error that builds up when steps of 0.1f are summed.
      answers.push_back(
          fmt::format("{} at {:.1f}", DependencyStatusName(s), engine::Time::RealtimeSinceStartup()));
    });
    // The answer must not arrive inside the call itself, so the list is still empty here.
    EXPECT_TRUE(answers.empty());
    // Ten frames reach 1.0 s, twice the latency, so a repeated answer would show as a second
    // entry.
    Frames(10, 0.1f);
    EXPECT_EQ(answers, (std::vector<std::string>{fmt::format("{} at 0.5", DependencyStatusName(status))}));
  }
}

TEST_F(StartupSdksTest, StatusNamesAreThePlatformsOwn) {
  const std::vector<std::string> names = {
      "Available",           "UnavailableDisabled",   "UnavailableInvalid",
      "UnavilableMissing",   "UnavailablePermission", "UnavailableUpdaterequired",
      "UnavailableUpdating", "UnavailableOther"};
  // The position in the list doubles as the enum's value, so the names must stand in the order of
  // the enumerators. Both directions are checked for each.
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(DependencyStatusName(static_cast<DependencyStatus>(i)), names[i]);
    EXPECT_EQ(DependencyStatusFromName(names[i]), static_cast<DependencyStatus>(i));
  }
  EXPECT_EQ(DependencyStatusFromName("UnavailableMissing"), std::nullopt) << "only the platform's spelling";
}

TEST_F(StartupSdksTest, TheSocialSdkInitialisesOrFailsAsSetAndRefusesEarlyActivations) {
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails);
    MakeEngine({});
    SocialSimulation social({0.3, fails}, engine::MainThread::Queue());
    // An activation this early only leaves a warning. It is not kept for later: after a successful
    // start the count below is 1, not 2.
    social.ActivateApp();
    EXPECT_TRUE(
        log->Contains(engine::LogSeverity::Warning, "ActivateApp before a successful initialisation"));
    int completions = 0;
    // Read inside the callback, to show that the state is already settled when the completion
    // runs.
    bool initialisedAtCompletion = false;
    social.Init(
        [&] {
          ++completions;
          initialisedAtCompletion = social.IsInitialized();
        },
        [](bool) { ADD_FAILURE() << "the simulation never hides the game"; });
    // Two frames make 0.2 s, short of the 0.3 s latency; the next two reach 0.4 s.
    Frames(2, 0.1f);
    EXPECT_EQ(completions, 0);
    Frames(2, 0.1f);
    EXPECT_EQ(completions, 1);
    // The completion runs after a failure too, so a caller has to ask IsInitialized for the
    // outcome.
    EXPECT_EQ(initialisedAtCompletion, !fails);
    social.ActivateApp();
    EXPECT_EQ(social.Activations(), fails ? 0 : 1);
  }
}

// A component that receives conversion data.
class Receiver : public engine::MonoBehaviour, public IConversionDataReceiver {
 public:
  // Both outcomes go into one list with a prefix, so a single comparison checks their kind, text
  // and number.
  std::vector<std::string> heard;
  void OnConversionDataSuccess(const std::string& json) override { heard.push_back("success " + json); }
  void OnConversionDataFail(const std::string& error) override { heard.push_back("fail " + error); }
};

TEST_F(StartupSdksTest, ConversionDataReachesOnlyALiveReceiverAndTheDevKeyIsNeverLogged) {
  struct Case {
    const char* title;
    bool fails;
    std::string devKey;
    bool destroyFirst;
    std::vector<std::string> heard;
  };
  const std::vector<Case> cases = {
      {"success",
       false,
       "DEVKEY-7f3a-secret",
       false,
       {R"(success {"app_id":"id\"42","is_first_launch":true,"status":"organic"})"}},
      {"failure", true, "DEVKEY-7f3a-secret", false, {"fail the attribution service did not answer"}},
      {"no key", false, "", false, {"fail no developer key"}},
      {"receiver gone", false, "DEVKEY-7f3a-secret", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    MakeEngine({});
    AttributionSimulation attribution({0.5, c.fails}, engine::MainThread::Queue());
    auto* receiver = engine::GameObject::Create("Attribution")->AddComponent<Receiver>();
    // The quote inside the app id must come out escaped in the JSON, as the first case expects.
    attribution.InitSdk(c.devKey, "id\"42", ConversionReceiver::Of(receiver));
    // Debug mode is set before the start, so the search of the log below covers what is written in
    // that mode.
    attribution.SetIsDebug(true);
    attribution.StartSdk();
    std::vector<std::string>* heard = &receiver->heard;
    std::vector<std::string> kept;
    // The list is a member of the component and must not be read after the destruction, so the
    // pointer moves to a local list, which stays empty as this case expects.
    if (c.destroyFirst) {
      engine::DestroyImmediate(receiver->gameObject());
      heard = &kept;
    }
    Frames(10, 0.1f);
    EXPECT_EQ(*heard, c.heard);
    EXPECT_TRUE(attribution.IsDebug());
    // Searching for the start of the key also finds a shortened form of it in the log.
    for (const engine::LogEntry& entry : log->Entries())
      EXPECT_EQ(entry.text.find("DEVKEY"), std::string::npos) << entry.text;
  }
}

TEST_F(StartupSdksTest, StartingBeforeInitialisingIsAnErrorAndAttributesNothing) {
  // No MakeEngine is needed here, since the fixture's SetUp has already made an engine.
  AttributionSimulation attribution({0.1, false}, engine::MainThread::Queue());
  attribution.StartSdk();
  EXPECT_FALSE(attribution.IsStarted());
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, "StartSdk before InitSdk"));
}

TEST_F(StartupSdksTest, IfAliveDropsACallbackWhoseReceiverIsGone) {
  auto* component = engine::GameObject::Create("Receiver")->AddComponent<Receiver>();
  int calls = 0;
  // The wrapper passes its argument on while the component lives: 2 is added, then 5 is dropped
  // after the destruction, so the sum is 2 and not 7.
  auto guarded = IfAlive(component, [&calls](int n) { calls += n; });
  guarded(2);
  engine::DestroyImmediate(component->gameObject());
  guarded(5);
  EXPECT_EQ(calls, 2);
}

}  // namespace
