/*
 * Checks what a track derives from its spline and its renderer's material list: bulbs, tube
 * colour, evenly spread samples and markers. The fixture puts all three components on one object
 * with a straight spline of length 10, so a fraction f lies at x = 10 * f. In the material list,
 * entry 0 stands for the tube and each later entry for a possible bulb, placed by a float
 * parameter whose name the track is given. The tests edit that list or the track's settings,
 * rebuild into an output vector and compare the result.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Spline.h"
#include "engine/render/TrackMesh.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

constexpr Color kResting{0.2f, 0.2f, 0.8f, 1};
constexpr Color kBulb{0.9f, 0.5f, 0.1f, 1};

class RenderTrackMeshTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* go = GameObject::Create("Bowel");
    spline = go->AddComponent<Spline>();
    spline->SetPoints({{0, 0, 0}, {10, 0, 0}});
    renderer = go->AddComponent<MeshRenderer>();
    track = go->AddComponent<TrackMesh>();
    track->SetFractionParameter("_Slider");
    track->width = 2;
    track->bulbScale = 1.5f;
    resting.SetColor(kResting);
    bulb.SetColor(kBulb);
    renderer->SetSharedMaterial(&resting);  // as configured; the live list starts as a copy of it
  }

  // Appends a bulb at `slider` as the track does for a new food.
  void AddBulb(float slider) {
    MaterialList list = renderer->materials();
    list.push_back(Material::Instantiate(bulb));
    list.back()->SetFloat(Material::PropertyToID("_Slider"), slider);
    renderer->SetMaterials(std::move(list));
  }

  // The renderer is given the address of `resting`, so the material has to live as long as the
  // test uses the renderer; as a fixture member it does.
  Material resting, bulb;
  Spline* spline = nullptr;
  MeshRenderer* renderer = nullptr;
  TrackMesh* track = nullptr;
  // Reused as the output of successive builds: each build replaces the former contents, which the
  // size checks after a rebuild rely on.
  std::vector<TrackBulb> bulbs;
};

TEST_F(RenderTrackMeshTest, EveryEntryAfterTheFirstIsABulbAtItsSlider) {
  AddBulb(0.8f);
  AddBulb(0.5f);
  AddBulb(0.1f);
  track->BuildBulbs(bulbs);
  ASSERT_EQ(bulbs.size(), 3u);
  const float xs[] = {8, 5, 1};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // The index counts from the start of the material list, where the tube holds entry 0, so bulb
    // 0 has index 1.
    EXPECT_EQ(bulbs[i].materialIndex, i + 1);
    EXPECT_NEAR(bulbs[i].position.x, xs[i], 1e-3f);
    EXPECT_EQ(bulbs[i].color, kBulb);
    EXPECT_FLOAT_EQ(bulbs[i].radius, 1.5f) << "width 2 times scale 1.5, halved";
  }
  EXPECT_EQ(track->TubeColor(), kResting) << "entry 0 colours the tube";

  // A new slider value moves only its own bulb.
  renderer->materials()[2]->SetFloat(Material::PropertyToID("_Slider"), 0.6f);
  track->BuildBulbs(bulbs);
  EXPECT_NEAR(bulbs[0].position.x, 8, 1e-3f);
  EXPECT_NEAR(bulbs[1].position.x, 6, 1e-3f);
}

// The engine knows no parameter name: the game's data names the one a bulb's fraction is read from.
TEST_F(RenderTrackMeshTest, TheFractionIsReadFromTheParameterTheDataNames) {
  AddBulb(0.8f);
  renderer->materials()[1]->SetFloat("_Progress", 0.3f);
  struct Case {
    const char* parameter;
    size_t bulbs;
    float x;
  };
  // The one bulb's material holds both values, 0.8 and 0.3, and the name alone decides between x =
  // 8 and x = 3. An empty name gives no bulbs at all, whereas a name the material lacks reads as 0
  // and puts the bulb at the start.
  const Case cases[] = {{"_Slider", 1, 8}, {"_Progress", 1, 3}, {"", 0, 0}, {"_Unset", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    track->SetFractionParameter(c.parameter);
    track->BuildBulbs(bulbs);
    ASSERT_EQ(bulbs.size(), c.bulbs);
    if (c.bulbs) {
      EXPECT_NEAR(bulbs[0].position.x, c.x, 1e-3f);
    }
  }
  RegisterRenderTypes();
  ReadContext ctx("track");
  // The loop left the name at "_Unset", so finding "_Progress" afterwards proves that it came from
  // the JSON.
  TypeRegistry::ReadFields(*TypeRegistry::Find(typeid(TrackMesh)), static_cast<Object*>(track),
                           Json::parse(R"({"fractionParameter": "_Progress"})"), ctx);
  EXPECT_EQ(track->FractionParameter(), "_Progress") << "stored in scene data";
}

TEST_F(RenderTrackMeshTest, BulbsFollowTheListWhenTheRestingEntryIsDropped) {
  AddBulb(1.0f);  // the oldest food, drawn at the end in its last frame
  AddBulb(0.4f);
  MaterialList list = renderer->materials();
  // The list is now the bulb at 1.0 followed by the one at 0.4. The first takes over the tube's
  // place and is no longer a bulb; the second moves to index 1 and stays at x = 4.
  renderer->SetMaterials(MaterialList(list.begin() + 1, list.end()));
  track->BuildBulbs(bulbs);
  ASSERT_EQ(bulbs.size(), 1u) << "the old bulb is now the resting entry";
  EXPECT_EQ(bulbs[0].materialIndex, 1u);
  EXPECT_NEAR(bulbs[0].position.x, 4, 1e-3f);
  // Entry 0 now has the bulb colour, so the tube's colour must come from the shared material set
  // in SetUp.
  EXPECT_EQ(track->TubeColor(), kResting) << "the tube keeps its configured colour";
}

TEST_F(RenderTrackMeshTest, EntriesOffTheMeshOrMissingGiveNoBulb) {
  AddBulb(-0.1f);
  AddBulb(1.2f);
  AddBulb(0.3f);
  MaterialList list = renderer->materials();
  list.push_back(nullptr);
  renderer->SetMaterials(list);
  track->BuildBulbs(bulbs);
  ASSERT_EQ(bulbs.size(), 1u);
  // Sliders -0.1 and 1.2 lie outside 0 to 1 and the null entry has no slider. The remaining bulb
  // keeps its place in the list, 3, rather than being renumbered.
  EXPECT_EQ(bulbs[0].materialIndex, 3u);
}

TEST_F(RenderTrackMeshTest, SamplesRunAlongTheSplineWithoutRepeatingAClosedEnd) {
  // An open track includes both ends: five samples fall at 0, 0.25, 0.5, 0.75 and 1, which puts
  // samples[2] at x = 5.
  track->samples = 5;
  std::vector<Vector3> samples;
  track->BuildSamples(samples);
  ASSERT_EQ(samples.size(), 5u);
  EXPECT_NEAR(samples.front().x, 0, 1e-5f);
  EXPECT_NEAR(samples[2].x, 5, 1e-3f);
  EXPECT_NEAR(samples.back().x, 10, 1e-5f);

  spline->SetPoints({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  spline->SetClosed(true);
  // On a closed track the fraction 1 would repeat the start, so four samples fall at 0, 0.25, 0.5
  // and 0.75, one on each corner.
  track->samples = 4;
  track->BuildSamples(samples);
  ASSERT_EQ(samples.size(), 4u);
  EXPECT_NEAR(samples.back().x, 0, 1e-3f) << "the last sample is the last corner, not the start again";
  EXPECT_NEAR(samples.back().y, 1, 1e-3f);
  EXPECT_TRUE(track->closed());

  track->samples = -3;
  track->BuildSamples(samples);
  EXPECT_EQ(samples.size(), static_cast<size_t>(TrackMesh::kMinSamples));
}

TEST_F(RenderTrackMeshTest, MarkersSitOnTheSplineAndOnlyInsideIt) {
  // Markers outside 0 to 1 are dropped and the rest keep their order; the end itself, 1.0, still
  // counts as inside.
  track->markers = {0.2f, 0.5f, -0.1f, 1.5f, 1.0f};
  std::vector<Vector3> marks;
  track->BuildMarkers(marks);
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_NEAR(marks[0].x, 2, 1e-3f);
  EXPECT_NEAR(marks[1].x, 5, 1e-3f);
  EXPECT_NEAR(marks[2].x, 10, 1e-3f);
}

TEST_F(RenderTrackMeshTest, WithoutARendererThereAreNoBulbsAndAWhiteTube) {
  auto* bare = GameObject::Create("Bare")->AddComponent<TrackMesh>();
  bare->gameObject()->AddComponent<Spline>()->SetPoints({{0, 0, 0}, {1, 0, 0}});
  bare->BuildBulbs(bulbs);
  EXPECT_TRUE(bulbs.empty());
  EXPECT_EQ(bare->TubeColor(), Color::White());
}

}  // namespace
