/*
 * Checks components that act once their object reaches a chosen moment: Awake, OnEnable or Start.
 * The action time has to be set before the object is activated, so the tests build an inactive
 * object, set the fields and then switch it on. A counting action shows how often each moment
 * fires, and DestroyOnInit shows the same timing through the removal of its object. The last test
 * takes the fields from a scene file instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"
#include "framework/FrameworkTypes.h"
#include "framework/singletons/DestroyOnInit.h"
#include "framework/singletons/InitActionComponent.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::LogSeverity;
using Vantro::Keldra::Common::Utility::ComponentInitEventType;
using Vantro::Keldra::Common::Utility::DestroyOnInit;
using Vantro::Keldra::Common::Utility::InitActionComponent;

// Counts the calls only, so a test can tell an action that ran twice from one that ran once.
class CountingAction : public InitActionComponent {
 public:
  void PerformAction() override { ++performed; }
  int performed = 0;
};

// Created on an inactive object, so the action time is chosen before the creation step runs (as
// scene data does).
template <typename T>
T* AddInactive(const std::string& name, ComponentInitEventType time, engine::GameObject** holder = nullptr) {
  engine::GameObject* go = engine::GameObject::Create(name);
  // Must come before AddComponent: on an active object the creation callbacks would run inside
  // that call, while actionTime still has its default.
  go->SetActive(false);
  T* action = go->AddComponent<T>();
  action->actionTime = time;
  // The object is handed out because the caller has to activate it later; callers that don't need
  // it may pass null.
  if (holder) *holder = go;
  return action;
}

// The counts are running totals, not calls per step. OnEnable is 1, 1, 2: one call on activation,
// none in the first frame, one more on enabling again.
struct TimingCase {
  ComponentInitEventType time;
  int afterCreation;
  int afterFirstFrame;
  int afterReEnable;
};

class InitActionTimingTest : public testsupport::EngineTest,
                             public ::testing::WithParamInterface<TimingCase> {};

TEST_P(InitActionTimingTest, ActsOnlyAtItsChosenMoment) {
  const TimingCase& c = GetParam();
  engine::GameObject* go = nullptr;
  auto* action = AddInactive<CountingAction>("Action", c.time, &go);
  go->SetActive(true);
  EXPECT_EQ(action->performed, c.afterCreation) << "after creation";
  // Start waits for a frame, so its count goes from 0 to 1 here, while the other two moments have
  // already passed.
  Frames(1);
  EXPECT_EQ(action->performed, c.afterFirstFrame) << "after the first frame";
  action->SetEnabled(false);
  action->SetEnabled(true);
  // A further frame gives a wrongly repeated Start the chance to show up; the expected total stays
  // 1.
  Frames(1);
  EXPECT_EQ(action->performed, c.afterReEnable) << "after disabling and enabling again";
}

INSTANTIATE_TEST_SUITE_P(Moments, InitActionTimingTest,
                         ::testing::Values(TimingCase{ComponentInitEventType::Awake, 1, 1, 1},
                                           TimingCase{ComponentInitEventType::OnEnable, 1, 1, 2},
                                           TimingCase{ComponentInitEventType::Start, 0, 1, 1}));

using InitActionTest = testsupport::EngineTest;

TEST_F(InitActionTest, DefaultsToStart) {
  EXPECT_EQ(CountingAction().actionTime, ComponentInitEventType::Start);
}

TEST_F(InitActionTest, AnUnknownMomentIsReportedAndNeverActs) {
  engine::GameObject* go = nullptr;
  // 7 matches no enumerator. The cast imitates a bad number in stored data.
  auto* action = AddInactive<CountingAction>("Odd", static_cast<ComponentInitEventType>(7), &go);
  go->SetActive(true);
  // Activation and two frames pass all three moments, so a count of 0 means that none of them
  // matched.
  Frames(2);
  EXPECT_EQ(action->performed, 0);
  EXPECT_TRUE(log->Contains(LogSeverity::Error, "InitActionComponent: actionTime 7 of 'Odd' is none of"));
}

struct DestroyCase {
  ComponentInitEventType time;
  bool immediate;
  bool aliveAfterCreation;
  const char* warning;
};

class DestroyOnInitTest : public testsupport::EngineTest,
                          public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyOnInitTest, RemovesItsObjectAtOnceOrAtTheEndOfTheFrame) {
  const DestroyCase& c = GetParam();
  engine::GameObject* go = nullptr;
  // Like the action time, the flag has to be in place before SetActive, since an Awake action runs
  // inside that call.
  AddInactive<DestroyOnInit>("Doomed", c.time, &go)->immediate = c.immediate;
  // The reference turns empty when the object is destroyed. The raw pointer must not be used for
  // that question, as it may dangle by then.
  engine::Ref<engine::GameObject> doomed(go);
  go->SetActive(true);
  // Only the immediate Awake case is already gone here. A plain Destroy at Awake leaves the object
  // alive until the frame ends, and a Start action has not run yet.
  EXPECT_EQ(static_cast<bool>(doomed), c.aliveAfterCreation);
  Frames(1);
  EXPECT_FALSE(doomed);
  EXPECT_TRUE(log->Contains(LogSeverity::Warning, c.warning));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DestroyOnInitTest,
    ::testing::Values(DestroyCase{ComponentInitEventType::Awake, true, false,
                                  "DestroyOnInit: calling DestroyImmediate on Doomed gameObject."},
                      DestroyCase{ComponentInitEventType::Awake, false, true,
                                  "DestroyOnInit: calling Destroy on Doomed gameObject."},
                      DestroyCase{ComponentInitEventType::Start, false, true,
                                  "DestroyOnInit: calling Destroy on Doomed gameObject."}));

TEST_F(InitActionTest, DestroyOnInitWithItsDefaultsRemovesItsObjectAtTheFirstStart) {
  engine::GameObject* go = engine::GameObject::Create("Splash");
  // The object is active, so the component is created with its defaults: Start as the moment and
  // the deferred Destroy.
  go->AddComponent<DestroyOnInit>();
  engine::Ref<engine::GameObject> ref(go);
  EXPECT_TRUE(ref);
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(log->Contains(LogSeverity::Warning, "DestroyOnInit: calling Destroy on Splash gameObject."));
}

TEST_F(InitActionTest, DestroyOnInitReadsItsStoredFields) {
  engine::EngineOptions options;
  options.assetsDir = Fixture("singletons");
  options.buildScenes = {"Scenes/Doomed.json"};
  MakeEngine(std::move(options));
  // Has to precede LoadScene, which needs the registered types to build the components named in
  // the scene file.
  Vantro::Keldra::Common::RegisterFrameworkTypes();
  engine::SceneManager::LoadScene(0);
  Frames(1);
  ASSERT_TRUE(engine::SceneManager::GetActiveScene().isLoaded());
  auto roots = engine::SceneManager::GetActiveScene().GetRootGameObjects();
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots[0]->Name(), "Kept");
  // DestroyImmediate is not the default, so this wording proves that the stored field reached the
  // component before it acted.
  EXPECT_TRUE(
      log->Contains(LogSeverity::Warning, "DestroyOnInit: calling DestroyImmediate on Doomed gameObject."));
}

}  // namespace
