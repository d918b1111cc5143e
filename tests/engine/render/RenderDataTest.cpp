/*
 * Loads a small stored scene and checks that the values in its JSON arrive in the render
 * components, and again in a copy of the track. SetUp writes the scene and the material asset into
 * a temporary folder, makes an engine on it and loads the scene, so a test starts with the objects
 * in place. The scene names its material by asset, which ties the two JSON texts together.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/FloatingNumber.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Spline.h"
#include "engine/render/TrackMesh.h"
#include "engine/scene/Find.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// A game scene as stored: a camera, a track with its spline, renderer and mesh, and a pop-up template.
constexpr const char* kScene = R"({"objects": [
  {"id": 1, "name": "Main Camera", "transform": {"position": [0, 1, -10]},
   "components": [{"type": "Camera", "id": 2, "fields": {"orthographicSize": 8, "backgroundColor": "#102030"}}]},
  {"id": 3, "name": "Bowel", "components": [
    {"type": "Spline", "id": 4, "fields": {"points": [[0, 0, 0], [4, 0, 0]], "closed": false}},
    {"type": "MeshRenderer", "id": 5, "fields": {"materials": [{"asset": "Resting"}], "sortingOrder": 2}},
    {"type": "TrackMesh", "id": 6, "fields": {"width": 0.8, "bulbScale": 1.25, "samples": 16}},
    {"type": "FloatingNumber", "id": 7, "fields": {"style": {"color": "#ffd700", "fontSize": 72,
      "riseDistance": 1.5, "lifetime": 0.8, "fadeDuration": 0.3, "prefix": "+"}}}]}
]})";

// The file name must match the asset name used in the scene's materials list.
constexpr const char* kResting = R"({"assets": [{"id": 1, "type": "Material", "name": "Resting",
  "fields": {"color": [0.5, 0.2, 0.2, 1], "floats": [{"key": "_Slider", "value": 1}]}}]})";

class RenderDataTest : public testsupport::EngineTest {
 protected:
  void RegisterTypes() override { RegisterRenderTypes(); }
  // The files have to exist before the scene is loaded, and one frame runs after the load so that
  // the tests find a scene that has started.
  void SetUp() override {
    std::filesystem::create_directories(dir.Path() / "Scenes");
    std::filesystem::create_directories(dir.Path() / "Resources");
    std::ofstream(dir.Path() / "Scenes" / "Game.json") << kScene;
    std::ofstream(dir.Path() / "Resources" / "Resting.json") << kResting;
    EngineOptions options;
    options.assetsDir = dir.Path();
    options.buildScenes = {"Scenes/Game.json"};
    MakeEngine(std::move(options));
    SceneManager::LoadScene(0);
    Frames(1);
  }
  testsupport::TempDir dir;
};

TEST_F(RenderDataTest, StoredFieldsOfEveryRenderTypeAreRead) {
  Camera* camera = Camera::main();
  ASSERT_NE(camera, nullptr);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 8);
  // The hex pairs 10, 20 and 30 are 16, 32 and 48 out of 255; with no fourth pair, alpha is 1.
  EXPECT_EQ(camera->backgroundColor, (Color{16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 1}));

  auto* track = FindFirstObjectByType<TrackMesh>();
  ASSERT_NE(track, nullptr);
  EXPECT_FLOAT_EQ(track->width, 0.8f);
  EXPECT_FLOAT_EQ(track->bulbScale, 1.25f);
  EXPECT_EQ(track->samples, 16);
  // The track's stored fields mention neither a spline nor a renderer: it finds both among the
  // components of its own object.
  ASSERT_NE(track->spline(), nullptr);
  EXPECT_EQ(track->spline()->points().size(), 2u);
  // Halfway along a straight line from x = 0 to x = 4.
  EXPECT_NEAR(track->spline()->EvaluatePosition(0.5).x, 2, 1e-4f);
  ASSERT_NE(track->meshRenderer(), nullptr);
  EXPECT_EQ(track->meshRenderer()->sortingOrder(), 2);
  // The track has no colour field of its own; this one comes from the Resting material, through
  // the renderer.
  EXPECT_EQ(track->TubeColor(), (Color{0.5f, 0.2f, 0.2f, 1}));

  auto* gold = FindFirstObjectByType<FloatingNumber>();
  ASSERT_NE(gold, nullptr);
  EXPECT_FLOAT_EQ(gold->style.fontSize, 72);
  EXPECT_FLOAT_EQ(gold->style.lifetime, 0.8f);
  EXPECT_EQ(gold->style.prefix, "+");
}

TEST_F(RenderDataTest, ACopiedTrackKeepsItsConfigurationAndGetsItsOwnMaterials) {
  auto* track = FindFirstObjectByType<TrackMesh>();
  ASSERT_NE(track, nullptr);
  // Moves the live instance away from its stored value of 1, so that the copy below can show which
  // of the two it was made from.
  track->meshRenderer()->materials()[0]->SetFloat("_Slider", 0.3f);

  GameObject* copy = Instantiate(track->gameObject());
  ASSERT_NE(copy, nullptr);
  auto* copied = copy->GetComponent<TrackMesh>();
  ASSERT_NE(copied, nullptr);
  EXPECT_FLOAT_EQ(copied->width, 0.8f);
  EXPECT_EQ(copied->spline()->points(), track->spline()->points());
  EXPECT_EQ(copy->GetComponent<FloatingNumber>()->style.prefix, "+");
  const MaterialList& materials = copied->meshRenderer()->materials();
  ASSERT_EQ(materials.size(), 1u);
  // Two tracks sharing one instance would change each other's parameters.
  EXPECT_NE(materials[0], track->meshRenderer()->materials()[0]);
  EXPECT_FLOAT_EQ(materials[0]->GetFloat("_Slider"), 1) << "a copy starts from the configured materials";
}

}  // namespace
