/*
 * Checks a splash screen that fades a logo in, holds it, fades it out and then loads a scene,
 * announcing four stages on an event bus. Each test writes its configuration and scenes as files,
 * boots an engine on them, and steps it by fixed frames with an injected real clock. A listener
 * records the frame and time of each stage, while the logo's opacity is sampled after every frame.
 * Order matters: files must be written before the boot, and the listener added before the first
 * step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/core/KeldraCommonException.h"
#include "framework/event_bus/EventBus.h"
#include "framework/event_bus/EventListener.h"
#include "framework/events/SplashScreenEvents.h"
#include "framework/splash/SplashScreenConfigModule.h"
#include "framework/splash/SplashScreenController.h"
#include "tests/framework/StartupTestSupport.h"

namespace splash_screen_test {

namespace Common = Vantro::Keldra::Common;
using Common::EventBus::EventBus;
using Common::EventBus::EventListener;
using Common::SplashScreen::SplashScreenConfigModule;
using Common::SplashScreen::SplashScreenController;
using Common::SplashScreen::SplashScreenLifetimeStage;
using Common::SplashScreen::Events::SplashScreenLifetimeEvent;
using engine::LogSeverity;
using Stage = SplashScreenLifetimeStage;

// The controller's logo field points at id 2, the CanvasGroup component, and not at id 1, the
// object that carries it.
constexpr const char* kSplashScene = R"({"objects": [
  {"id": 1, "name": "Logo", "components": [{"type": "CanvasGroup", "id": 2}]},
  {"id": 3, "name": "Splash", "components": [
    {"type": "SplashScreenController", "id": 4, "fields": {"logo": {"ref": 2}}}]}]})";

// The order counts: position 0 is where the engine starts, and position 1 is what the default
// behaviour loads.
const std::vector<std::string> kScenes = {"Scenes/Splash.json", "Scenes/Next.json"};

// Filled at the moment of the announcement, so it shows the state a listener would see and not the
// state at the end of the frame.
struct StageRecord {
  Stage stage;
  int frame;    // 1 = the first frame
  double time;  // injected real clock
  bool fromController;
  size_t clones;  // template copies in the active scene when announced
};

size_t CountClones() {
  size_t n = 0;
  // Only root objects are looked at, as template copies are created without a parent. Objects
  // already destroyed but still listed are left out.
  for (engine::GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
    if (go->IsAlive() && go->Name().ends_with("(Clone)")) ++n;
  return n;
}

class SplashScreenTest : public startup_test::StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    WriteResource("EventBusConfigModule", startup_test::kQuietBus);
    // Both modules have to be registered, since the controller looks its configuration up there.
    // One test overwrites this list to leave it out.
    WriteRegistry({"EventBusConfigModule", "SplashScreenConfigModule"});
    Write("Scenes/Splash.json", kSplashScene);
    Write("Scenes/Next.json", R"({"objects": [{"name": "NextMarker"}]})");
    // Left out of kScenes, so the custom scene case shows loading by path for a scene with no
    // position in the list.
    Write("Scenes/Other.json", R"({"objects": [{"name": "OtherMarker"}]})");
  }

  // The splash configuration with these stored fields (a JSON object's members).
  void Config(const std::string& members = "") const {
    // The members go between the braces unchanged, so they must be valid JSON without outer
    // braces. An empty string gives an object without fields, which leaves each setting at its
    // default.
    WriteResource("SplashScreenConfigModule",
                  R"({"assets": [{"type": "SplashScreenConfigModule", "fields": {)" + members + "}}]}");
  }

  void Boot(std::vector<std::string> scenes = kScenes) {
    MakeEngineOnAssets(std::move(scenes));
    engine->Start();
    // After Start, which brings up the bus and the first scene, but before any Step: the first
    // stage is announced in frame 1 and would otherwise be missed.
    Listen();
    logo = engine::FindFirstObjectByType<engine::CanvasGroup>();
    // A failed assertion leaves only Boot, not the calling test. It is needed because a missing
    // logo would make the opacity samples meaningless.
    ASSERT_NE(logo.Get(), nullptr);
  }

  void Listen() {
    EventBus<SplashScreenLifetimeEvent>::AddListener(
        EventListener<SplashScreenLifetimeEvent>::Bind<&SplashScreenTest::OnStage>(this));
  }

  // Runs `count` frames of kDt, real time moving `realStep` per frame, sampling the logo's opacity.
  void Run(int count, double realStep = kDt) {
    for (int i = 0; i < count; ++i) {
      // Frame number and clock move before the step, so a stage announced during the step is
      // recorded with the values of the running frame.
      ++frame;
      clock->Advance(realStep);
      engine->Step(kDt);
      // -1 lies outside the opacity range and marks frames in which the logo no longer exists.
      alphas.push_back(logo ? logo->alpha() : -1.0f);
    }
  }

  [[nodiscard]] std::vector<Stage> Stages() const {
    std::vector<Stage> out;
    for (const StageRecord& r : records) out.push_back(r.stage);
    return out;
  }
  [[nodiscard]] std::vector<int> StageFrames() const {
    std::vector<int> out;
    for (const StageRecord& r : records) out.push_back(r.frame);
    return out;
  }

  void OnStage(engine::Object* sender, SplashScreenLifetimeEvent e) {
    records.push_back(StageRecord{e.LifetimeStage(), frame, Now(),
                                  dynamic_cast<SplashScreenController*>(sender) != nullptr, CountClones()});
  }

  const std::vector<Stage> kAllStages{Stage::BeforeFadeIn, Stage::AfterFadeIn, Stage::BeforeFadeOut,
                                      Stage::AfterFadeOut};
  std::vector<StageRecord> records;
  std::vector<float> alphas;  // after frame i + 1
  engine::Ref<engine::CanvasGroup> logo;
  int frame = 0;
};

TEST_F(SplashScreenTest, DefaultsFadeInHoldFadeOutThenLoadTheSceneAtPositionOne) {
  Config();
  Boot();
  Run(26);
  ASSERT_EQ(Stages(), kAllStages);
  for (const StageRecord& r : records) EXPECT_TRUE(r.fromController);
  // Frames of 0.125 s. The fade-in completes in frame 4 and the routine goes on in frame 5 (0.5 s);
  // the hold must exceed its end strictly, so it ends one frame after 2.5 s; then 0.5 s of fade-out.
  const double start = records[0].time;
  // Exact comparison works because the frame time of 0.125 and its multiples have exact binary
  // forms.
  EXPECT_EQ(records[1].time - start, 0.5);
  EXPECT_EQ(records[2].time - start, 2.625);
  EXPECT_EQ(records[3].time - start, 3.125);
  // Frame n lies (n - 1) * 0.125 s after the first stage: frame 22 gives 21 * 0.125 = 2.625 s and
  // frame 26 gives 3.125 s.
  EXPECT_EQ(StageFrames(), (std::vector<int>{1, 5, 22, 26}));

  // Linear fades: a quarter per frame in, fully visible during the hold, a quarter per frame out.
  EXPECT_FLOAT_EQ(alphas[0], 0.25f);
  EXPECT_FLOAT_EQ(alphas[1], 0.5f);
  EXPECT_FLOAT_EQ(alphas[3], 1.0f);
  // Index i holds the sample after frame i + 1, so this covers frames 5 to 21. The fade-out takes
  // its first step within frame 22, the frame of its announcement.
  for (int i = 4; i < 21; ++i) EXPECT_FLOAT_EQ(alphas[i], 1.0f) << "frame " << i + 1;
  EXPECT_FLOAT_EQ(alphas[21], 0.75f);
  EXPECT_FLOAT_EQ(alphas[23], 0.25f);
  // Frame 26 loaded the next scene, which took the logo with it.
  EXPECT_EQ(alphas[25], -1.0f);

  EXPECT_TRUE(log->Contains(LogSeverity::Info,
                            "SplashScreenController: SceneLoadBehaviour is SceneWithBuildIndexOne. Will load "
                            "scene at Scenes/Next.json."));
  EXPECT_EQ(ActiveScenePath(), "Scenes/Next.json");
  EXPECT_EQ(RootsNamed("NextMarker").size(), 1u);
  EXPECT_EQ(engine::FindFirstObjectByType<SplashScreenController>(), nullptr);
  Run(10);
  // Ten extra frames in the next scene would reveal a routine that outlived its controller or
  // started again.
  EXPECT_EQ(records.size(), 4u);  // each stage exactly once
}

TEST_F(SplashScreenTest, TheHoldRunsOnRealTimeAndTheFadesOnGameTime) {
  Config();
  Boot();
  Run(20, /*realStep=*/1.0);  // real time runs eight times faster than the frames
  ASSERT_EQ(Stages(), kAllStages);
  // Fades of four frames each; the 2 s hold is over once real time is 3 s past its start.
  EXPECT_EQ(StageFrames(), (std::vector<int>{1, 5, 8, 12}));
}

TEST_F(SplashScreenTest, FadeDurationsAndCurvesComeFromTheConfiguration) {
  // InQuad (4) over 1 s in; OutQuad (5) over 0.25 s out.
  Config(R"("FadeInDuration": 1, "FadeInEase": 4, "WaitDuration": 0.25, "FadeOutDuration": 0.25,
            "FadeOutEase": 5)");
  Boot();
  Run(20);
  ASSERT_EQ(Stages(), kAllStages);
  EXPECT_FLOAT_EQ(alphas[3], 0.25f);  // half-way in: 0.5 squared
  // The 1 s fade takes 8 frames, so stage two falls in frame 9. The hold of 0.25 s is met exactly
  // in frame 11 and exceeded in frame 12, and two frames of fade-out lead to frame 14.
  EXPECT_EQ(StageFrames(), (std::vector<int>{1, 9, 12, 14}));
  EXPECT_FLOAT_EQ(alphas[11], 0.25f);  // half-way out: 1 - (1 - (1 - 0.5)^2)
}

TEST_F(SplashScreenTest, ZeroHoldStillWaitsForALaterFrame) {
  Config(R"("WaitDuration": 0)");
  Boot();
  Run(12);
  ASSERT_EQ(Stages(), kAllStages);
  // The clock does not move within a frame, so even a hold of 0 is not strictly exceeded until the
  // next one.
  EXPECT_EQ(records[2].frame, records[1].frame + 1);
  EXPECT_GT(records[2].time, records[1].time);
}

TEST_F(SplashScreenTest, LoadBehaviours) {
  // The scene list is part of the case because the missing position can only be shown with a list
  // of one scene.
  struct Case {
    const char* name;
    std::string config;
    std::vector<std::string> scenes;
    LogSeverity severity;
    const char* line;
    const char* activeScene;
  };
  const std::vector<Case> cases = {
      {"Disabled", R"("SceneLoadBehaviour": 0)", kScenes, LogSeverity::Info,
       "SplashScreenController: SceneLoadBehaviour is Disabled. Will not perform any scene load operations.",
       "Scenes/Splash.json"},
      {"CustomScene", R"("SceneLoadBehaviour": 2, "SceneToLoad": {"scenePath": "Scenes/Other.json"})",
       kScenes, LogSeverity::Info,
       "SplashScreenController: SceneLoadBehaviour is CustomScene. Will load scene at Scenes/Other.json.",
       "Scenes/Other.json"},
      {"CustomSceneWithoutPath", R"("SceneLoadBehaviour": 2)", kScenes, LogSeverity::Error,
       "SplashScreenController: SceneLoadBehaviour is CustomScene, but SceneToLoad names no scene path.",
       "Scenes/Splash.json"},
      {"NoSceneAtPositionOne",
       R"("SceneLoadBehaviour": 1)",
       {"Scenes/Splash.json"},
       LogSeverity::Error,
       "SplashScreenController: SceneLoadBehaviour is SceneWithBuildIndexOne, but the scene list holds no "
       "scene "
       "at position 1 (1 scenes).",
       "Scenes/Splash.json"},
  };
  for (const Case& c : cases) {
    // Names the case in failure messages, which would otherwise all point at the same lines of the
    // loop.
    SCOPED_TRACE(c.name);
    records.clear();
    alphas.clear();
    frame = 0;
    log->Clear();
    // The module instances outlast an engine, so without the two resets a case could run on the
    // previous case's configuration.
    SplashScreenConfigModule::ResetInstanceForTests();
    Vantro::Keldra::Common::EventBus::EventBusConfigModule::ResetInstanceForTests();
    // Boot adds the listener again in every round. One left over from the round before would
    // record stages a second time.
    EventBus<SplashScreenLifetimeEvent>::Listeners.clear();
    // The comma after the first member means that each case has to supply at least one more, or
    // the JSON would be malformed.
    Config(R"("WaitDuration": 0, )" + c.config);
    Boot(c.scenes);
    // With no hold the stages fall in frames 1, 5, 6 and 10, so 16 frames leave time for the scene
    // load as well.
    Run(16);
    EXPECT_EQ(Stages(), kAllStages);
    EXPECT_TRUE(log->Contains(c.severity, c.line));
    // One line per run: a behaviour that fails must not also report a load.
    EXPECT_EQ(log->Count("SplashScreenController: SceneLoadBehaviour is"), 1u);
    EXPECT_EQ(ActiveScenePath(), c.activeScene);
  }
}

TEST_F(SplashScreenTest, ABehaviourOutOfRangeRaisesAfterTheLastStage) {
  Config(R"("WaitDuration": 0, "SceneLoadBehaviour": 7)");
  Boot();
  Run(16);
  // All four stages arrive although the value is invalid from the start, because it is only looked
  // at once the fade-out is over.
  EXPECT_EQ(Stages(), kAllStages);
  EXPECT_TRUE(log->Contains(LogSeverity::Error, "SceneLoadBehaviour is out of range with a value of 7"));
  EXPECT_FALSE(log->Contains("Will load scene"));
  EXPECT_EQ(ActiveScenePath(), "Scenes/Splash.json");
}

TEST_F(SplashScreenTest, WithoutTheConfigModuleTheRoutineStopsAfterTheFirstAnnouncement) {
  // Replaces the list from SetUp, so the bus still works and the first announcement can be heard
  // while the splash module is absent.
  WriteRegistry({"EventBusConfigModule"});
  MakeEngineOnAssets(kScenes);
  engine->Start();
  Listen();
  // 40 frames are 5 s, well past the 3.125 s a default run takes, so stages missing at the end are
  // not merely late.
  Run(40);
  EXPECT_EQ(Stages(), (std::vector<Stage>{Stage::BeforeFadeIn}));
  EXPECT_TRUE(log->Contains(LogSeverity::Error,
                            "No instances of SplashScreenConfigModule is registered! Make sure you have an "
                            "instance registered on the ModuleRegistry."));
  EXPECT_EQ(ActiveScenePath(), "Scenes/Splash.json");
}

TEST_F(SplashScreenTest, StageTemplatesAreCopiedAfterTheAnnouncementInOrder) {
  WriteResource("TemplateA",
                R"({"prefab": {"name": "A", "transform": {"position": [1, 2, 3], "rotation": [0, 0, 90]}}})");
  WriteResource("TemplateB", R"({"prefab": {"name": "B", "transform": {"position": [-4, 0, 0]}}})");
  WriteResource("TemplateC", R"({"prefab": {"name": "C"}})");
  // Behaviour 0 keeps the splash scene loaded; a scene change would take the copies away before
  // they are counted. The null entry stands for a template reference that leads nowhere.
  Config(R"("WaitDuration": 0, "SceneLoadBehaviour": 0,
            "PrefabsToInstantiateBeforeFadeIn": [{"asset": "TemplateA"}, {"asset": "TemplateB"}],
            "PrefabsToInstantiateAfterFadeIn": [null],
            "PrefabsToInstantiateAfterFadeOut": [{"asset": "TemplateC"}])");
  Boot();
  Run(16);
  ASSERT_EQ(Stages(), kAllStages);
  // Listeners run before the stage's copies exist.
  EXPECT_EQ(records[0].clones, 0u);
  // The count rises one stage late: A and B, created after the first announcement, show up at the
  // second. The null entry adds nothing, so the last stage still sees 2, and C makes it 3
  // afterwards.
  EXPECT_EQ(records[1].clones, 2u);
  EXPECT_EQ(records[3].clones, 2u);
  EXPECT_EQ(CountClones(), 3u);

  std::vector<std::string> order;
  for (engine::GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
    if (go->Name().ends_with("(Clone)")) order.push_back(go->Name());
  EXPECT_EQ(order, (std::vector<std::string>{"A(Clone)", "B(Clone)", "C(Clone)"}));
  engine::GameObject* a = RootsNamed("A(Clone)").at(0);
  EXPECT_EQ(a->transform()->position(), (engine::Vector3{1, 2, 3}));
  // A turn about the z axis leaves only z and w different from zero, so these two describe it. The
  // tolerance allows for rounding in the conversion from degrees.
  EXPECT_NEAR(a->transform()->rotation().z, engine::Quaternion::Euler(0, 0, 90).z, 1e-6);
  EXPECT_NEAR(a->transform()->rotation().w, engine::Quaternion::Euler(0, 0, 90).w, 1e-6);
  EXPECT_EQ(RootsNamed("B(Clone)").at(0)->transform()->position(), (engine::Vector3{-4, 0, 0}));
  EXPECT_TRUE(
      log->Contains(LogSeverity::Error,
                    "SplashScreenController: template 0 of stage AfterFadeIn on 'SplashScreenConfigModule' "
                    "refers to no object; nothing is created for it."));
}

TEST_F(SplashScreenTest, WithoutALogoTheStagesKeepTheirTimings) {
  // The CanvasGroup on Unrelated satisfies the logo check in Boot, while the controller has no
  // reference to it. The error below shows that the controller does not pick up some other group
  // by itself.
  Write("Scenes/Splash.json", R"({"objects": [{"name": "Splash", "components": [
      {"type": "SplashScreenController"}]}, {"name": "Unrelated", "components": [{"type": "CanvasGroup"}]}]})");
  Config();
  Boot();
  Run(26);
  EXPECT_EQ(Stages(), kAllStages);
  // The same frames as in the default run: the fades take their time even with nothing to fade, so
  // listeners can rely on the schedule.
  EXPECT_EQ(StageFrames(), (std::vector<int>{1, 5, 22, 26}));
  EXPECT_TRUE(log->Contains(LogSeverity::Error, "SplashScreenController: 'Splash' has no logo to fade"));
  EXPECT_EQ(ActiveScenePath(), "Scenes/Next.json");
}

TEST_F(SplashScreenTest, TemplatesOfAnUnknownStageAreOutOfRange) {
  Config();
  Boot();
  // A try block is used because the message has to be checked as well as the type. FAIL covers the
  // path on which the call returns normally.
  try {
    (void)SplashScreenConfigModule::Instance().GetPrefabsToInstantiate(static_cast<Stage>(9));
    FAIL() << "nothing raised";
  } catch (const Common::Core::KeldraCommonException& e) {
    EXPECT_STREQ(e.what(), "lifetimeStage is out of range with a value of 9");
  }
}

TEST_F(SplashScreenTest, StoredValuesTheRoutineCannotHonourAreReportedAtStartUp) {
  Config(R"("FadeInDuration": -1, "FadeOutEase": 99)");
  // No frame is run after the boot, so both warnings must come from start-up and not from the
  // fades that would use the values.
  Boot();
  EXPECT_TRUE(log->Contains(LogSeverity::Warning,
                            "SplashScreenConfigModule: FadeInDuration of 'SplashScreenConfigModule' is -1; a "
                            "duration below 0 counts as 0."));
  EXPECT_TRUE(
      log->Contains(LogSeverity::Warning,
                    "SplashScreenConfigModule: FadeOutEase of 'SplashScreenConfigModule' is 99, which is no "
                    "easing curve; it counts as Linear."));
}

}  // namespace splash_screen_test
