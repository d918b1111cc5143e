/*
 * Checks that code without a component of its own can run coroutines on a hidden host, either
 * global or tied to the scene. One test body runs for both through function pointers, first
 * starting and stopping a routine, then replacing the scene under a running one. Only the global
 * host may carry its routine past the unload.
 */
#include <gtest/gtest.h>

#include "engine/routine/Coroutine.h"
#include "engine/scene/SceneManager.h"
#include "framework/singletons/GlobalComponentSurrogate.h"
#include "framework/singletons/SceneComponentSurrogate.h"
#include "framework/singletons/SurrogateCoroutines.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace Extensions = Vantro::Keldra::Common::Utility::Extensions;
using Vantro::Keldra::Common::Utility::GlobalComponentSurrogate;
using Vantro::Keldra::Common::Utility::SceneComponentSurrogate;

// Never ends by itself, so a count that stands still means the routine was stopped or its host is
// gone. The counter must outlive the routine, which keeps the pointer.
engine::Coroutine CountFrames(int* frames) {
  for (;;) {
    ++*frames;
    co_await engine::NextFrame{};
  }
}

struct SurrogateCase {
  const char* name;
  engine::CoroutineHandle (*start)(engine::Coroutine);
  void (*stop)(engine::CoroutineHandle);
  bool survivesSceneChange;
};

class SurrogateTest : public testsupport::EngineTest, public ::testing::WithParamInterface<SurrogateCase> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    game = engine::SceneManager::CreateScene("Game");
  }
  engine::Scene game;
};

TEST_P(SurrogateTest, RunsAndStopsRoutinesAndOutlivesTheSceneOnlyWhenGlobal) {
  int stopped = 0;
  engine::CoroutineHandle handle = GetParam().start(CountFrames(&stopped));
  ASSERT_TRUE(handle.IsValid());
  Frames(2);
  // 3 is one step inside the start call plus one for each of the two frames.
  EXPECT_EQ(stopped, 3) << "runs to its first wait at once, then once per frame";
  GetParam().stop(handle);
  Frames(2);
  EXPECT_EQ(stopped, 3) << "stopped";

  int running = 0;
  // The handle is dropped on purpose: nothing stops this routine except the loss of its host.
  GetParam().start(CountFrames(&running));
  engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene("Next"));
  engine::SceneManager::UnloadSceneAsync(game);
  Frames(1);
  // Taken after the frame that completes the unload. The scene host then stays at this number over
  // the next three frames, while the global one counts on.
  const int atUnload = running;
  Frames(3);
  EXPECT_EQ(running > atUnload, GetParam().survivesSceneChange);
}

INSTANTIATE_TEST_SUITE_P(Surrogates, SurrogateTest,
                         ::testing::Values(SurrogateCase{"Global",
                                                         &Extensions::StartCoroutineInGlobalSurrogate,
                                                         &Extensions::StopCoroutineInGlobalSurrogate, true},
                                           SurrogateCase{"Scene", &Extensions::StartCoroutineInSceneSurrogate,
                                                         &Extensions::StopCoroutineInSceneSurrogate, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
