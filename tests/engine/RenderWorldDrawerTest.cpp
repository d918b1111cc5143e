/*
 * Draws small scenes through WorldDrawer into a RecordingDrawSurface and checks the calls it
 * recorded. Each test builds tracks or floating numbers as game objects, calls Draw, then compares
 * kinds, colours, order and pixel positions with values worked out by hand from the camera's view.
 * The fixture's camera fixes the scale, so a change to its orthographic size or to the surface
 * size shifts the expected coordinates. Floating numbers depend on time as well, so those tests
 * advance frames before drawing.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/FloatingNumbers.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RecordingDrawSurface.h"
#include "engine/render/Spline.h"
#include "engine/render/TrackMesh.h"
#include "engine/render/WorldDrawer.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

using Kind = DrawCall::Kind;

class RenderWorldDrawerTest : public testsupport::EngineTest {
 protected:
  // The base SetUp comes first, before any game object is created. The camera made here is the one
  // the view is taken from until a test disables it.
  void SetUp() override {
    EngineTest::SetUp();
    // 1080x1920 with an orthographic size of 9.6: 100 pixels per unit, world origin at (540, 960).
    camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    // Half the visible height in world units: 1920 / (2 * 9.6) = 100 pixels per unit.
    camera->orthographicSize = 9.6f;
    camera->backgroundColor = {0.5f, 0.5f, 0.5f, 1};
  }

  // Builds an object with a spline, a renderer holding one material in the resting colour, and the
  // track that uses both. The material is instantiated, so each track has a colour of its own.
  TrackMesh* MakeTrack(const std::string& name, std::vector<Vector3> points, Color resting, int order = 0) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<Spline>()->SetPoints(std::move(points));
    auto* renderer = go->AddComponent<MeshRenderer>();
    Material m;
    m.SetColor(resting);
    renderer->SetMaterials({Material::Instantiate(m)});
    renderer->SetSortingOrder(order);
    auto* track = go->AddComponent<TrackMesh>();
    track->width = 0.5f;
    track->bulbScale = 2;
    // Three samples put the points of a straight track at its start, middle and end, which keeps
    // the expected polyline short.
    track->samples = 3;
    return track;
  }

  // Appends one more material after the resting one. The slider is the bulb's place along the
  // track as a fraction of its length, and the material's colour is the bulb's colour.
  static void AddBulb(TrackMesh* track, float slider, Color color) {
    MeshRenderer* renderer = track->meshRenderer();
    Material bulb;
    bulb.SetColor(color);
    // Works on a copy of the list and hands it back through SetMaterials, so the materials already
    // there are kept.
    MaterialList list = renderer->materials();
    list.push_back(Material::Instantiate(bulb));
    list.back()->SetFloat(TrackMesh::SliderId(), slider);
    renderer->SetMaterials(std::move(list));
  }

  Camera* camera = nullptr;
  RecordingDrawSurface surface;
  WorldDrawer drawer;
};

// Allows a twentieth of a pixel for rounding in the spline and view arithmetic.
void ExpectPoint(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 0.05f);
  EXPECT_NEAR(actual.y, expected.y, 0.05f);
}

TEST_F(RenderWorldDrawerTest, ATrackIsATubeWithItsBulbsInScreenPixels) {
  TrackMesh* track = MakeTrack("Bowel", {{-2, 0, 0}, {2, 0, 0}}, {0, 0, 1, 1});
  AddBulb(track, 0.25f, {1, 0, 0, 1});
  drawer.Draw(surface);

  const auto& calls = surface.Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, Kind::Clear);
  EXPECT_EQ(calls[0].color, camera->backgroundColor);

  const DrawCall& tube = calls[1];
  ASSERT_EQ(tube.kind, Kind::StrokePolyline);
  ASSERT_EQ(tube.points.size(), 3u);
  // World x -2 lands at 540 - 2 * 100 = 340, and y 0 at the middle row, 960.
  ExpectPoint(tube.points[0], {340, 960});
  ExpectPoint(tube.points[1], {540, 960});
  ExpectPoint(tube.points[2], {740, 960});
  EXPECT_FLOAT_EQ(tube.width, 50) << "half a unit at 100 pixels per unit";
  EXPECT_EQ(tube.color, (Color{0, 0, 1, 1}));
  EXPECT_FALSE(tube.closed);

  const DrawCall& bulb = calls[2];
  ASSERT_EQ(bulb.kind, Kind::FillCircle);
  // A slider of 0.25 on a track from x -2 to 2 is x -1, which is 540 - 100 = 440.
  ExpectPoint(bulb.position, {440, 960});
  // Width 0.5 times bulb scale 2 gives a diameter of 1 unit, or 100 pixels, hence radius 50.
  EXPECT_FLOAT_EQ(bulb.radius, 50) << "diameter twice the width";
  EXPECT_EQ(bulb.color, (Color{1, 0, 0, 1}));
}

TEST_F(RenderWorldDrawerTest, TracksDrawBackToFrontAndHiddenOnesNotAtAll) {
  // Created in a different order from their sorting orders, so creation order alone cannot pass
  // the test.
  MakeTrack("Front", {{0, 0, 0}, {1, 0, 0}}, {1, 0, 0, 1}, 5);
  MakeTrack("Back", {{0, 1, 0}, {1, 1, 0}}, {0, 1, 0, 1}, -1);
  MakeTrack("Middle", {{0, 2, 0}, {1, 2, 0}}, {0, 0, 1, 1}, 0);
  // A track can be hidden in three ways: an inactive object, a disabled renderer or a disabled
  // track component. Each one alone must keep it out of the drawing.
  MakeTrack("Inactive", {{0, 3, 0}, {1, 3, 0}}, {1, 1, 1, 1})->gameObject()->SetActive(false);
  MakeTrack("RendererOff", {{0, 3, 0}, {1, 3, 0}}, {1, 1, 1, 1})->meshRenderer()->SetEnabled(false);
  MakeTrack("TrackOff", {{0, 3, 0}, {1, 3, 0}}, {1, 1, 1, 1})->SetEnabled(false);
  drawer.Draw(surface);
  auto tubes = surface.CallsOf(Kind::StrokePolyline);
  ASSERT_EQ(tubes.size(), 3u);
  // Ascending sorting order: green at -1, blue at 0, red at 5.
  EXPECT_EQ(tubes[0]->color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(tubes[1]->color, (Color{0, 0, 1, 1}));
  EXPECT_EQ(tubes[2]->color, (Color{1, 0, 0, 1}));
}

TEST_F(RenderWorldDrawerTest, LiveFloatingNumbersAreDrawnOnTopWithTheirAlpha) {
  MakeTrack("Bowel", {{-2, 0, 0}, {2, 0, 0}}, {0, 0, 1, 1});
  FloatingNumberStyle style;
  style.color = {1, 1, 0, 1};
  style.fontSize = 64;
  style.riseDistance = 1;
  style.lifetime = 1;
  style.fadeDuration = 1;
  style.prefix = "+";
  FloatingNumbers::Spawn(style, {1, 2, 0}, 3);
  // One frame of 0.5 s takes the number halfway through both its lifetime and its fade.
  Frames(1, 0.5f);
  drawer.Draw(surface);

  ASSERT_FALSE(surface.Calls().empty());
  const DrawCall& text = surface.Calls().back();
  ASSERT_EQ(text.kind, Kind::DrawText);
  EXPECT_EQ(text.text, "+3");
  // Screen y grows downwards. Halfway through, the eased rise is 1 - 0.5 * 0.5 = 0.75 of the
  // distance, so the number stands at world y 2.75, which is pixel row 685.
  ExpectPoint(text.position, {640, 960 - 100 * (2 + 0.75f)});
  EXPECT_FLOAT_EQ(text.size, 64);
  EXPECT_EQ(text.align, TextAlign::Center);
  EXPECT_NEAR(text.color.a, 0.5f, 1e-5f);

  surface.Reset();
  // The age becomes 0.5 + 0.6 = 1.1 s, past the lifetime of 1 s.
  Frames(1, 0.6f);
  drawer.Draw(surface);
  EXPECT_TRUE(surface.CallsOf(Kind::DrawText).empty()) << "gone after its lifetime";
}

TEST_F(RenderWorldDrawerTest, TheViewFollowsTheCameraAndTheScreenSize) {
  camera->transform()->SetLocalPosition({1, 1, -10});
  // At half the size the scale is 960 / 19.2 = 50 pixels per unit. The camera's own position, (1,
  // 1), maps to the centre (270, 480), and one unit to the right of it is x 320.
  RecordingDrawSurface half({540, 960});
  MakeTrack("Bowel", {{1, 1, 0}, {2, 1, 0}}, {0, 0, 1, 1});
  FloatingNumberStyle style;
  style.fontSize = 64;
  style.riseDistance = 0;
  FloatingNumbers::Spawn(style, {1, 1, 0}, 1);
  drawer.Draw(half);
  auto tubes = half.CallsOf(Kind::StrokePolyline);
  ASSERT_EQ(tubes.size(), 1u);
  ExpectPoint(tubes[0]->points.front(), {270, 480});
  ExpectPoint(tubes[0]->points.back(), {320, 480});
  EXPECT_FLOAT_EQ(tubes[0]->width, 25);
  auto texts = half.CallsOf(Kind::DrawText);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_FLOAT_EQ(texts[0]->size, 32) << "font sizes are given at the reference resolution";

  // Converting to the screen and back must return the same world point, with the camera away from
  // the origin.
  OrthographicView view = camera->View({540, 960});
  Vector3 back = view.ScreenToWorld(view.WorldToScreen({2.5f, -3, 0}));
  EXPECT_NEAR(back.x, 2.5f, 1e-4f);
  EXPECT_NEAR(back.y, -3, 1e-4f);
}

TEST_F(RenderWorldDrawerTest, WithoutACameraTheDefaultViewIsUsed) {
  // With its only camera disabled, the drawer falls back to a black background and a view centred
  // on the world origin. That view shows 10 units of height, so one unit is 1920 / 10 = 192
  // pixels.
  camera->SetEnabled(false);
  MakeTrack("Bowel", {{0, 0, 0}, {1, 0, 0}}, {0, 0, 1, 1});
  drawer.Draw(surface);
  ASSERT_FALSE(surface.Calls().empty());
  EXPECT_EQ(surface.Calls()[0].color, Color::Black());
  auto tubes = surface.CallsOf(Kind::StrokePolyline);
  ASSERT_EQ(tubes.size(), 1u);
  ExpectPoint(tubes[0]->points.front(), {540, 960});
  {
    SCOPED_TRACE("orthographic size 5: 192 pixels per unit");
    ExpectPoint(tubes[0]->points.back(), {540 + 192, 960});
  }
}

}  // namespace
