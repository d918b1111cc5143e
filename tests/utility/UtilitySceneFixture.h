#pragma once
// Loads a scene of tests/fixtures/utility through the scene manager, so that its objects get
// their creation callbacks as in the game.
#include <string>

#include "engine/core/SceneData.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineFixture.h"
#include "utility/UtilityTypes.h"

namespace testsupport {

class UtilitySceneTest : public EngineTest {
 protected:
  void RegisterTypes() override { Vantro::Keldra::Common::Utility::RegisterUtilityTypes(); }
  // The roots of the loaded scene `name` ("Runner" for Runner.json), in file order.
  const std::vector<std::unique_ptr<engine::GameObject>>& LoadScene(const std::string& name) {
    engine::EngineOptions options;
    options.assetsDir = Fixture("utility");
    options.buildScenes = {name + ".json"};
    MakeEngine(std::move(options));
    engine::Scene scene = engine::SceneManager::LoadScene(0);
    Frames(1);
    EXPECT_TRUE(scene.isLoaded()) << "the scene " << name << " did not load";
    return engine::SceneManager::Data(scene)->objects;
  }
};

}  // namespace testsupport
