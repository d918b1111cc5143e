// The main-thread queue inside the frame, and the quit hooks.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/QuitHooks.h"
#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStoreBackend.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/thread/MainThread.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Kept at file level so that lambdas without captures and the probe can all append to one ordered
// record. It outlives each test, which is why SetUp() must clear it.
std::vector<std::string> g_events;

class FrameProbe : public MonoBehaviour {
 public:
  // The posted lambda reads the frame count when it runs, not when it is posted, so its text shows
  // the frame in which the queue was drained.
  void Update() override {
    g_events.push_back(fmt::format("update {}", Time::FrameCount()));
    if (postFromUpdate)
      MainThread::Post([] { g_events.push_back(fmt::format("posted in update {}", Time::FrameCount())); });
  }
  void OnApplicationQuit() override { g_events.push_back("behaviour quit"); }
  bool postFromUpdate = false;
};

class MainThreadTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_events.clear();
    TypeRegistry::Register<FrameProbe, MonoBehaviour>("MainThreadFrameProbe");
  }
};

TEST_F(MainThreadTest, TheQueueIsDrainedAfterTheUpdatesOfTheSameFrame) {
  auto* probe = GameObject::Create("probe")->AddComponent<FrameProbe>();
  probe->postFromUpdate = true;
  Frames(2);
  EXPECT_EQ(g_events,
            (std::vector<std::string>{"update 1", "posted in update 1", "update 2", "posted in update 2"}));
}

TEST_F(MainThreadTest, ATimedItemRunsInTheFrameWhoseRealTimeReachesIt) {
  // Frames of 0.1 s of real time (driven by the frames, as tests and headless runs are).
  MainThread::PostAfter(0.45, [] { g_events.push_back(fmt::format("due at frame {}", Time::FrameCount())); });
  // Four frames give 0.4 s, short of 0.45. The fifth brings 0.5 s and runs the item; the sixth
  // would expose a second run.
  Frames(4, 0.1f);
  EXPECT_TRUE(g_events.empty());
  Frames(2, 0.1f);
  EXPECT_EQ(g_events, (std::vector<std::string>{"due at frame 5"}));
}

TEST_F(MainThreadTest, AWorkersQueueOutlivesTheEngineAndDropsWhatCameTooLate) {
  std::shared_ptr<MainThreadQueue> queue = MainThread::Queue();
  ASSERT_TRUE(queue);
  auto token = std::make_shared<int>(0);
  // The queued closure holds the second reference to the token. Its due time is never reached, so
  // a count of 1 after the reset means the closure was destroyed without running.
  queue->PostAt(100.0, [token] {});
  engine.reset();
  EXPECT_TRUE(queue->IsClosed());
  EXPECT_EQ(token.use_count(), 1) << "pending items are released with the engine";
  queue->Post([] { g_events.push_back("ran"); });
  EXPECT_EQ(MainThread::Queue(), nullptr);
  MainThread::Post([] { g_events.push_back("ran"); });
  EXPECT_TRUE(log->Contains(LogSeverity::Warning, "no engine is running"));
  EXPECT_TRUE(g_events.empty());
}

TEST_F(MainThreadTest, QuitHooksRunOnceAfterTheBehavioursAndBeforeTheStoreCommits) {
  auto backend = std::make_unique<MemoryStoreBackend>();
  // Taken before the move hands ownership on. The test ends the run with Quit() and reads the
  // backend while the engine object still exists.
  MemoryStoreBackend* committed = backend.get();
  EngineOptions options;
  options.store = std::make_unique<KeyValueStore>(std::move(backend));
  MakeEngine(std::move(options));
  GameObject::Create("probe")->AddComponent<FrameProbe>();
  QuitHook first([] {
    g_events.push_back("hook 1");
    PlayerPrefs::SetString("flushed", "yes");  // must reach the store's final commit
  });
  QuitHook removed([] { g_events.push_back("removed hook"); });
  // Registered between two recording hooks: "hook 4" in the record shows that an exception is
  // logged and does not keep later hooks from running.
  QuitHook throwing([] { throw std::runtime_error("the file is gone"); });
  QuitHook last([] { g_events.push_back("hook 4"); });
  removed.Reset();
  engine->Quit();
  // The second call must add nothing; the expected record holds every event once.
  engine->Quit();
  EXPECT_EQ(g_events, (std::vector<std::string>{"behaviour quit", "hook 1", "hook 4"}));
  EXPECT_TRUE(log->Contains(LogSeverity::Error, "the file is gone"));
  ASSERT_TRUE(committed->Committed().count("flushed"));
  EXPECT_EQ(std::get<std::string>(committed->Committed().at("flushed")), "yes");
}

TEST_F(MainThreadTest, AQuitHookMayOutliveItsEngineAndAHookGoneBeforeQuitDoesNotRun) {
  // On the heap so that the test can choose to destroy it after the engine has gone.
  auto hook = std::make_unique<QuitHook>([] { g_events.push_back("outlives"); });
  {
    QuitHook gone([] { g_events.push_back("gone"); });
  }
  QuitHook moved([] { g_events.push_back("moved"); });
  // The registration moves with the object, so "moved" is recorded once although two QuitHook
  // objects exist at quit.
  QuitHook target = std::move(moved);
  EXPECT_FALSE(moved.IsRegistered());
  EXPECT_TRUE(target.IsRegistered());
  engine.reset();  // quits
  EXPECT_EQ(g_events, (std::vector<std::string>{"outlives", "moved"}));
  EXPECT_FALSE(hook->IsRegistered());
  // Destroying a hook whose engine is already gone must not touch that engine.
  hook.reset();
  QuitHook orphan([] {});
  EXPECT_FALSE(orphan.IsRegistered());
  EXPECT_TRUE(log->Contains(LogSeverity::Warning, "no engine is running"));
}

}  // namespace
