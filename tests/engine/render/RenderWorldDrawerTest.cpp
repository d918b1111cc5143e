/*
 * Draws a small scene through the world drawer into a surface that records its calls, then checks
 * their kind, order, pixels and colours. The fixture supplies a camera whose view maps one unit to
 * 100 pixels, so expected coordinates follow from simple sums. A frame begins with the clear or a
 * background gradient, goes on with the tracks in sorting order, and ends with the floating
 * numbers. Tests that draw twice on one surface reset it in between, because the recorded calls
 * would otherwise mix.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/BackgroundGradient.h"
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
  void SetUp() override {
    EngineTest::SetUp();
    // 1080x1920 with an orthographic size of 9.6: 100 pixels per unit, world origin at (540, 960).
    camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
    camera->orthographicSize = 9.6f;
    camera->backgroundColor = {0.5f, 0.5f, 0.5f, 1};
  }

  // Builds a track with a single material entry, the tube, and three samples: start, middle and
  // end. Width 0.5 is 50 pixels in the default view, and a bulb scale of 2 makes a bulb 100 pixels
  // across.
  TrackMesh* MakeTrack(const std::string& name, std::vector<Vector3> points, Color resting, int order = 0) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<Spline>()->SetPoints(std::move(points));
    auto* renderer = go->AddComponent<MeshRenderer>();
    Material m;
    m.SetColor(resting);
    // `m` ends with this function, so the renderer receives an instance of it instead of its
    // address.
    renderer->SetMaterials({Material::Instantiate(m)});
    renderer->SetSortingOrder(order);
    auto* track = go->AddComponent<TrackMesh>();
    track->SetFractionParameter("_Slider");
    track->width = 0.5f;
    track->bulbScale = 2;
    track->samples = 3;
    return track;
  }

  // The new entry goes last, which makes it a bulb because entry 0 is already the tube. The
  // renderer takes back the whole edited copy of its list.
  static void AddBulb(TrackMesh* track, float slider, Color color) {
    MeshRenderer* renderer = track->meshRenderer();
    Material bulb;
    bulb.SetColor(color);
    MaterialList list = renderer->materials();
    list.push_back(Material::Instantiate(bulb));
    list.back()->SetFloat(Material::PropertyToID("_Slider"), slider);
    renderer->SetMaterials(std::move(list));
  }

  Camera* camera = nullptr;
  RecordingDrawSurface surface;
  WorldDrawer drawer;
};

void ExpectPoint(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 0.05f);
  EXPECT_NEAR(actual.y, expected.y, 0.05f);
}

TEST_F(RenderWorldDrawerTest, ATrackIsAShadedTubeWithGatesAndBulbsInScreenPixels) {
  TrackMesh* track = MakeTrack("Bowel", {{-2, 0, 0}, {2, 0, 0}}, {0, 0, 1, 1});
  track->markers = {0.75f};
  track->edgeShade = 0.5f;
  track->highlightMix = 0.25f;
  track->bulbShade = 0.5f;
  track->bulbHighlight = 0.8f;
  AddBulb(track, 0.25f, {1, 0, 0, 1});
  drawer.Draw(surface);

  const auto& calls = surface.Calls();
  // One clear, one tube, three calls for the gate (a bar and two posts) and three for the bulb
  // (rim, body and glint). The order matters, as later calls cover earlier ones.
  ASSERT_EQ(calls.size(), 8u);
  EXPECT_EQ(calls[0].kind, Kind::Clear);
  EXPECT_EQ(calls[0].color, camera->backgroundColor);

  const DrawCall& tube = calls[1];
  ASSERT_EQ(tube.kind, Kind::StrokeTube);
  ASSERT_EQ(tube.points.size(), 3u);
  // World x = -2 is 200 pixels left of the centre: 540 - 200 = 340.
  ExpectPoint(tube.points[0], {340, 960});
  ExpectPoint(tube.points[1], {540, 960});
  ExpectPoint(tube.points[2], {740, 960});
  EXPECT_FLOAT_EQ(tube.width, 50) << "half a unit at 100 pixels per unit";
  EXPECT_EQ(tube.shade.body, (Color{0, 0, 1, 1}));
  // An edge shade of 0.5 halves the blue, and a highlight mix of 0.25 moves each channel a quarter
  // of the way to white: 0 becomes 0.25 while 1 stays 1.
  EXPECT_EQ(tube.shade.edge, (Color{0, 0, 0.5f, 1}));
  EXPECT_EQ(tube.shade.highlight, (Color{0.25f, 0.25f, 1, 1}));
  EXPECT_FALSE(tube.closed);

  // The gate at 3/4: a bar across the horizontal tube, 1.3 widths long, with a post at each end.
  const DrawCall& gate = calls[2];
  ASSERT_EQ(gate.kind, Kind::StrokePolyline);
  ASSERT_EQ(gate.points.size(), 2u);
  // Three quarters along the 4 units from -2 is x = 1, or 540 + 100 = 640 pixels.
  EXPECT_NEAR(gate.points[0].x, 640, 0.05f);
  EXPECT_NEAR(gate.points[1].x, 640, 0.05f);
  // The absolute value leaves open which end of the bar comes first; its length is 1.3 * 50 = 65.
  // The posts below are compared with the bar's own ends in the same order.
  EXPECT_NEAR(std::abs(gate.points[1].y - gate.points[0].y), 65, 0.05f);
  EXPECT_NEAR((gate.points[0].y + gate.points[1].y) / 2, 960, 0.05f);
  EXPECT_FLOAT_EQ(gate.width, 50 * track->gateWidth);
  EXPECT_EQ(gate.color, track->markerColor);
  EXPECT_EQ(calls[3].kind, Kind::FillCircle);
  ExpectPoint(calls[3].position, gate.points[0]);
  EXPECT_EQ(calls[4].kind, Kind::FillCircle);
  ExpectPoint(calls[4].position, gate.points[1]);

  // The bulb: its darker rim, its body a little above centre, a white glint up and to the left.
  const DrawCall& rim = calls[5];
  ASSERT_EQ(rim.kind, Kind::FillCircle);
  // A quarter along the track is x = -1, so 540 - 100 = 440.
  ExpectPoint(rim.position, {440, 960});
  EXPECT_FLOAT_EQ(rim.radius, 50) << "diameter twice the width";
  EXPECT_EQ(rim.color, (Color{0.5f, 0, 0, 1}));
  const DrawCall& body = calls[6];
  EXPECT_EQ(body.color, (Color{1, 0, 0, 1}));
  EXPECT_LT(body.radius, rim.radius);
  // Screen y grows downwards, so a smaller y is higher up.
  EXPECT_LT(body.position.y, 960);
  const DrawCall& glint = calls[7];
  EXPECT_EQ(glint.color, (Color{1, 1, 1, 0.8f}));
  EXPECT_LT(glint.position.x, 440);
  EXPECT_LT(glint.position.y, body.position.y);
}

TEST_F(RenderWorldDrawerTest, ACameraWithABackgroundGradientClearsToIt) {
  auto* gradient = camera->gameObject()->AddComponent<BackgroundGradient>();
  gradient->top = {1, 0, 0, 1};
  gradient->middle = {0, 1, 0, 1};
  gradient->bottom = {0, 0, 1, 1};
  gradient->middleAt = 0.25f;
  drawer.Draw(surface);
  auto bands = surface.CallsOf(Kind::FillRoundedRect);
  ASSERT_EQ(bands.size(), 2u);
  // The bands split at middleAt: 0.25 * 1920 = 480, leaving 1440 for the lower one. Both use the
  // middle colour at the split, so no seam shows.
  EXPECT_EQ(bands[0]->rect, (Rect{0, 0, 1080, 480}));
  EXPECT_EQ(bands[0]->color, gradient->top);
  EXPECT_EQ(bands[0]->bottom, gradient->middle);
  EXPECT_EQ(bands[1]->rect, (Rect{0, 480, 1080, 1440}));
  EXPECT_EQ(bands[1]->color, gradient->middle);
  EXPECT_EQ(bands[1]->bottom, gradient->bottom);

  surface.Reset();
  // Disabling the component is enough to go back to the camera's plain background colour.
  gradient->SetEnabled(false);
  drawer.Draw(surface);
  EXPECT_TRUE(surface.CallsOf(Kind::FillRoundedRect).empty());
  EXPECT_EQ(surface.Calls()[0].color, camera->backgroundColor);
}

TEST_F(RenderWorldDrawerTest, TracksDrawBackToFrontAndHiddenOnesNotAtAll) {
  // The tracks are made in the order 5, -1, 0, which differs from the sorted order, so drawing
  // them as created would fail. Their colours identify them in the recorded calls.
  MakeTrack("Front", {{0, 0, 0}, {1, 0, 0}}, {1, 0, 0, 1}, 5);
  MakeTrack("Back", {{0, 1, 0}, {1, 1, 0}}, {0, 1, 0, 1}, -1);
  MakeTrack("Middle", {{0, 2, 0}, {1, 2, 0}}, {0, 0, 1, 1}, 0);
  // Each of these three is hidden by a different switch: the object, its renderer or the track
  // itself.
  MakeTrack("Inactive", {{0, 3, 0}, {1, 3, 0}}, {1, 1, 1, 1})->gameObject()->SetActive(false);
  MakeTrack("RendererOff", {{0, 3, 0}, {1, 3, 0}}, {1, 1, 1, 1})->meshRenderer()->SetEnabled(false);
  MakeTrack("TrackOff", {{0, 3, 0}, {1, 3, 0}}, {1, 1, 1, 1})->SetEnabled(false);
  drawer.Draw(surface);
  auto tubes = surface.CallsOf(Kind::StrokeTube);
  ASSERT_EQ(tubes.size(), 3u);
  EXPECT_EQ(tubes[0]->shade.body, (Color{0, 1, 0, 1}));
  EXPECT_EQ(tubes[1]->shade.body, (Color{0, 0, 1, 1}));
  EXPECT_EQ(tubes[2]->shade.body, (Color{1, 0, 0, 1}));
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
  // Half of the one-second lifetime has passed, so with a fade as long as the lifetime the alpha
  // is 0.5.
  Frames(1, 0.5f);
  drawer.Draw(surface);

  ASSERT_FALSE(surface.Calls().empty());
  const DrawCall& text = surface.Calls().back();
  ASSERT_EQ(text.kind, Kind::DrawText);
  EXPECT_EQ(text.text, "+3");
  // The number has already risen 0.75 of its 1 unit at half time, so the rise slows towards the
  // end. From y = 2 that makes 2.75 units, or 275 pixels above the centre.
  ExpectPoint(text.position, {640, 960 - 100 * (2 + 0.75f)});
  EXPECT_FLOAT_EQ(text.size, 64);
  EXPECT_EQ(text.align, TextAlign::Center);
  EXPECT_NEAR(text.color.a, 0.5f, 1e-5f);

  surface.Reset();
  // The age is now 0.5 + 0.6 = 1.1 seconds, past the lifetime of 1.
  Frames(1, 0.6f);
  drawer.Draw(surface);
  EXPECT_TRUE(surface.CallsOf(Kind::DrawText).empty()) << "gone after its lifetime";
}

TEST_F(RenderWorldDrawerTest, TheViewFollowsTheCameraAndTheScreenSize) {
  camera->transform()->SetLocalPosition({1, 1, -10});
  // At half the height a unit is 960 / 19.2 = 50 pixels. The camera's position (1, 1) falls on the
  // centre (270, 480), and one unit to the right of it is 320.
  RecordingDrawSurface half({540, 960});
  MakeTrack("Bowel", {{1, 1, 0}, {2, 1, 0}}, {0, 0, 1, 1});
  FloatingNumberStyle style;
  style.fontSize = 64;
  style.riseDistance = 0;
  FloatingNumbers::Spawn(style, {1, 1, 0}, 1);
  drawer.Draw(half);
  auto tubes = half.CallsOf(Kind::StrokeTube);
  ASSERT_EQ(tubes.size(), 1u);
  ExpectPoint(tubes[0]->points.front(), {270, 480});
  ExpectPoint(tubes[0]->points.back(), {320, 480});
  EXPECT_FLOAT_EQ(tubes[0]->width, 25);
  auto texts = half.CallsOf(Kind::DrawText);
  ASSERT_EQ(texts.size(), 1u);
  // The factor is the height against the reference height: 64 * 960 / 1920 = 32.
  EXPECT_FLOAT_EQ(texts[0]->size, 32) << "font sizes are given at the reference resolution";

  OrthographicView view = camera->View({540, 960});
  // Going to the screen and back must return the same x and y, even for a point off the camera's
  // centre.
  Vector3 back = view.ScreenToWorld(view.WorldToScreen({2.5f, -3, 0}));
  EXPECT_NEAR(back.x, 2.5f, 1e-4f);
  EXPECT_NEAR(back.y, -3, 1e-4f);
}

TEST_F(RenderWorldDrawerTest, WithoutACameraTheDefaultViewIsUsed) {
  // Switching the only camera off leaves none to use. The view then centres on the world origin,
  // has size 5 (1920 / 10 = 192 pixels per unit) and clears to black.
  camera->SetEnabled(false);
  MakeTrack("Bowel", {{0, 0, 0}, {1, 0, 0}}, {0, 0, 1, 1});
  drawer.Draw(surface);
  ASSERT_FALSE(surface.Calls().empty());
  EXPECT_EQ(surface.Calls()[0].color, Color::Black());
  auto tubes = surface.CallsOf(Kind::StrokeTube);
  ASSERT_EQ(tubes.size(), 1u);
  ExpectPoint(tubes[0]->points.front(), {540, 960});
  {
    SCOPED_TRACE("orthographic size 5: 192 pixels per unit");
    ExpectPoint(tubes[0]->points.back(), {540 + 192, 960});
  }
}

}  // namespace
