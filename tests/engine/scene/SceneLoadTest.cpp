/*
 * Queues scene loads and checks when and in which order they take effect. Loads requested before a
 * frame are applied together in it, and one requested from a loaded listener during that work is
 * held for the following frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneData.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class SceneLoadTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // An empty reader lets the loads succeed without scene files, so just the bookkeeping is
    // tested.
    SceneManager::SetSceneReader([](SceneData&, const std::string&) {});
  }
  static std::vector<std::string> Loaded() {
    std::vector<std::string> out;
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
      if (SceneManager::GetSceneAt(i).isLoaded()) out.push_back(SceneManager::GetSceneAt(i).name());
    return out;
  }
};

// Loads asked for in one frame apply in the order they were asked for.
TEST_F(SceneLoadTest, LoadsOfOneFrameApplyInRequestOrder) {
  SceneManager::LoadScene("A.json");
  SceneManager::LoadScene("B.json", LoadSceneMode::Additive);
  Frames(1);
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "A");

  SceneManager::LoadScene("C.json");
  SceneManager::LoadScene("D.json");
  Frames(1);
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"D"})) << "the last single load wins";
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "D");
}

TEST_F(SceneLoadTest, ALoadAskedForWhileLoadingWaitsForTheNextFrame) {
  bool asked = false;
  SceneManager::AddSceneLoadedListener([&asked](Scene scene, LoadSceneMode) {
    // The exchange limits the listener to one request for B, however often A is reported.
    if (scene.name() == "A" && !std::exchange(asked, true))
      SceneManager::LoadScene("B.json", LoadSceneMode::Additive);
  });
  SceneManager::LoadScene("A.json");
  SceneManager::LoadScene("C.json");
  Frames(1);
  // C replaces A in this frame; B was requested during A's load and is not yet loaded.
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"C"}));
  EXPECT_TRUE(SceneManager::GetSceneByName("B").IsValid()) << "B stays queued while C replaces A";
  Frames(1);
  EXPECT_EQ(Loaded(), (std::vector<std::string>{"C", "B"}));
}

}  // namespace
