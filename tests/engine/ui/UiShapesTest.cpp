// Images drawn as shape sprites, and the ripple a press leaves on a pointer area.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/render/RecordingDrawSurface.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerRipple.h"
#include "engine/ui/ShapeSprite.h"
#include "engine/ui/UiDrawer.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScaler.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

using Kind = DrawCall::Kind;

// Shaded and tinted colours are products of floats, such as 0.8 x 1.2, so channels are compared
// within a tolerance instead of exactly.
void ExpectColor(const Color& actual, const Color& expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-4f);
  EXPECT_NEAR(actual.g, expected.g, 1e-4f);
  EXPECT_NEAR(actual.b, expected.b, 1e-4f);
  EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

// Gives each test a canvas, a drawer and a surface that records draw calls instead of painting.
// The drawer and the surface live for the whole test, so a second Draw adds to the recorded calls
// unless Reset comes between.
class UiShapesTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterUiTypes();
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<UiRect>();
    canvas->AddComponent<Canvas>();
  }
  // Sprites are registered under names through static calls, so they are cleared here to keep one
  // test's sprites from being found by the next.
  void TearDown() override {
    Resources::Clear();
    EngineTest::TearDown();
  }

  // A control at `r` in reference units (1080 x 1920 is one unit per pixel of the default screen).
  GameObject* MakeControl(Rect r, const char* name = "Control") const {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(canvas->transform(), false);
    auto* rect = go->AddComponent<UiRect>();
    // With anchors and pivot all at the parent's bottom-left corner, anchoredPosition is the
    // control's own bottom-left corner and sizeDelta its full size.
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
    rect->anchoredPosition = {r.x, r.y};
    rect->sizeDelta = {r.width, r.height};
    return go;
  }

  // Ownership moves to Resources; the returned pointer only observes. Tests use it to set fields
  // after registering, and it must not be used once Resources::Clear has run.
  static ShapeSprite* AddSprite(const std::string& name) {
    auto sprite = std::make_unique<ShapeSprite>();
    auto* raw = sprite.get();
    Resources::AddInMemory(name, std::move(sprite));
    return raw;
  }

  GameObject* canvas = nullptr;
  RecordingDrawSurface surface{{1080, 1920}};
  UiDrawer drawer;
};

TEST_F(UiShapesTest, AnImageNamingASpriteDrawsItsShadowOutlineBodyRingAndGloss) {
  ShapeSprite* coin = AddSprite("Sprites/Coin");
  // Sprite measures are fractions, scaled here by the 100-unit control: a corner of 0.5 gives a
  // radius of 50, an outline of 0.1 gives 10 px, and the shadow offset of 0.1 moves it 10 px.
  coin->cornerRadius = 0.5f;
  coin->topShade = 1.2f;
  coin->bottomShade = 0.5f;
  coin->outlineColor = {0.5f, 0.25f, 0, 1};
  coin->outlineWidth = 0.1f;
  coin->shadowColor = {0, 0, 0, 0.5f};
  coin->shadowOffset = {0.1f, -0.1f};
  coin->ringRadius = 0.5f;
  coin->ringWidth = 0.05f;
  coin->gloss = 0.4f;
  // Canvas y points up and surface y down: the top edge is at 1720 + 100 = 1820, which lands at
  // 1920 - 1820 = 100 on the surface.
  auto* image = MakeControl({100, 1720, 100, 100})->AddComponent<Image>();
  image->SetColor({0.8f, 0.6f, 0.2f, 1});
  image->SetSprite("Sprites/Coin");
  drawer.Draw(surface);

  auto shapes = surface.CallsOf(Kind::FillRoundedRect);
  // Calls are recorded in painting order, so the indices also check the layering: shadow, outline,
  // body, then gloss.
  ASSERT_EQ(shapes.size(), 4u);
  // The control spans x 100..200 and, flipped, y 100..200 of the surface.
  EXPECT_EQ(shapes[0]->rect, (Rect{110, 110, 100, 100})) << "the shadow, down and to the right";
  ExpectColor(shapes[0]->color, {0, 0, 0, 0.5f});
  EXPECT_EQ(shapes[1]->rect, (Rect{100, 100, 100, 100})) << "the outline";
  EXPECT_FLOAT_EQ(shapes[1]->radius, 50);
  ExpectColor(shapes[1]->color, coin->outlineColor);
  EXPECT_EQ(shapes[2]->rect, (Rect{110, 110, 80, 80})) << "the body inside the outline";
  // The outline takes 10 px from every side, so the body's radius is 50 - 10 = 40 and the two
  // curves stay concentric.
  EXPECT_FLOAT_EQ(shapes[2]->radius, 40);
  // The image colour is multiplied by the shades: 0.8 x 1.2 = 0.96 for red at the top, 0.8 x 0.5 =
  // 0.4 at the bottom.
  ExpectColor(shapes[2]->color, {0.96f, 0.72f, 0.24f, 1});
  ExpectColor(shapes[2]->bottom, {0.4f, 0.3f, 0.1f, 1});
  ExpectColor(shapes[3]->color, {1, 1, 1, 0.4f});  // the gloss fades out downwards
  ExpectColor(shapes[3]->bottom, {1, 1, 1, 0});
  EXPECT_LT(shapes[3]->rect.y + shapes[3]->rect.height, 150) << "over the upper half";
  auto rings = surface.CallsOf(Kind::StrokeCircle);
  ASSERT_EQ(rings.size(), 1u);
  EXPECT_EQ(rings[0]->position, (Vector2{150, 150}));
  // The ring's radius is half of the body's 40, while its width is 0.05 of the full 100.
  EXPECT_FLOAT_EQ(rings[0]->radius, 20);
  EXPECT_FLOAT_EQ(rings[0]->width, 5);
  EXPECT_TRUE(surface.CallsOf(Kind::FillRect).empty());
}

TEST_F(UiShapesTest, ADisabledButtonGreysItsSpriteAndAFilledImageShrinksIt) {
  ShapeSprite* button = AddSprite("Sprites/Button");
  // Neutral shades leave the tint as the one factor acting on the colours checked below.
  button->topShade = button->bottomShade = 1;
  button->outlineColor = {1, 1, 1, 1};
  button->outlineWidth = 0.1f;
  GameObject* go = MakeControl({0, 0, 200, 100});
  auto* image = go->AddComponent<Image>();
  image->SetColor({1, 0, 0, 1});
  image->SetSprite("Sprites/Button");
  auto* b = go->AddComponent<Button>();
  b->SetDisabledColor({0.5f, 0.5f, 0.5f, 1});
  b->SetInteractable(false);
  auto* bar = MakeControl({0, 200, 200, 20})->AddComponent<Image>();
  bar->SetSprite("Sprites/Button");
  bar->SetType(ImageType::Filled);
  bar->SetFillMethod(FillMethod::Horizontal);
  // Filling narrows the shape itself: 0.25 x 200 = 50.
  bar->SetFillAmount(0.25f);
  drawer.Draw(surface);

  auto shapes = surface.CallsOf(Kind::FillRoundedRect);
  // An outline and a body for the button, then the same pair for the bar.
  ASSERT_EQ(shapes.size(), 4u);
  ExpectColor(shapes[0]->color, {0.5f, 0.5f, 0.5f, 1});  // the outline takes the tint
  ExpectColor(shapes[1]->color, {0.5f, 0, 0, 1});        // so does the body
  EXPECT_FLOAT_EQ(shapes[2]->rect.width, 50) << "a quarter of the bar";
}

TEST_F(UiShapesTest, UnderAnOpaqueBodyOnlyTheVisibleBandOfAShadowIsDrawn) {
  ShapeSprite* card = AddSprite("Sprites/Card");
  card->cornerRadius = 0.1f;
  card->shadowColor = {0, 0, 0, 0.5f};
  card->shadowOffset = {0, -0.05f};
  auto* image = MakeControl({100, 1000, 400, 200})->AddComponent<Image>();
  // No colour is set, so the image keeps its default, which has to be opaque for the shadow to be
  // cut down to a band.
  image->SetSprite("Sprites/Card");
  drawer.Draw(surface);
  auto shapes = surface.CallsOf(Kind::FillRoundedRect);
  // The control's top is at 1920 - 1200 = 720, so the shadow spans 730 to 930 and the band starts
  // at 930 - 51 = 879.
  ASSERT_EQ(shapes.size(), 2u);
  // 10 px down; corners of 20 px: the band is 2 x 20 + 10 + 1 px tall and ends where the shadow ends.
  EXPECT_EQ(shapes[0]->rect, (Rect{100, 1920 - 1200 + 10 + 200 - 51, 400, 51}));
  EXPECT_FLOAT_EQ(shapes[0]->radius, 20);

  // Reset drops the first drawing's calls; the shapes are fetched again afterwards so that the old
  // entries are not read.
  surface.Reset();
  image->SetColor({1, 1, 1, 0.5f});  // a translucent body shows all of its shadow
  drawer.Draw(surface);
  shapes = surface.CallsOf(Kind::FillRoundedRect);
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[0]->rect, (Rect{100, 1920 - 1200 + 10, 400, 200}));
}

TEST_F(UiShapesTest, ASpriteThatCannotBeFoundIsReportedOnceAndDrawnAsARectangle) {
  auto* image = MakeControl({0, 0, 100, 100}, "Badge")->AddComponent<Image>();
  image->SetColor({0, 1, 0, 1});
  image->SetSprite("Sprites/Nowhere");
  drawer.Draw(surface);
  // Drawing twice shows that the fallback rectangle appears each time while the message is logged
  // once.
  drawer.Draw(surface);
  EXPECT_EQ(surface.CallsOf(Kind::FillRect).size(), 2u);
  EXPECT_EQ(log->Count("no ShapeSprite named 'Sprites/Nowhere' (the Image on 'Badge')"), 1u);
}

TEST_F(UiShapesTest, APressLeavesARippleThatGrowsFadesAndEnds) {
  GameObject* area = MakeControl({0, 0, 1080, 1920}, "Background");
  auto* ripple = area->AddComponent<PointerRipple>();
  ripple->color = {1, 1, 1, 0.8f};
  ripple->startRadius = 20;
  ripple->endRadius = 120;
  ripple->width = 10;
  ripple->duration = 0.5f;
  int downs = 0;
  ripple->onPointerDown.AddListener([&](const PointerEventData&) { ++downs; });
  Input::InjectPointerDown(0, {300, 400});  // screen pixels, y up
  // The injected press takes effect when a frame runs. A zero time step keeps the new ripple at
  // age 0, so its first radius is exactly startRadius.
  Frames(1, 0);
  // This release is queued for the next frame, by which time the ripple already exists and keeps
  // growing without the finger.
  Input::InjectPointerUp(0, {300, 400});
  ASSERT_EQ(ripple->Count(), 1u);
  EXPECT_EQ(downs, 1) << "the area's own callbacks still run";
  EXPECT_EQ(ripple->At(0).center, (Vector2{300, 400}));

  DrawPointerRipples(surface, UiScaler(1080, 1920));
  auto rings = surface.CallsOf(Kind::StrokeCircle);
  ASSERT_EQ(rings.size(), 1u);
  EXPECT_EQ(rings[0]->position, (Vector2{300, 1520})) << "in surface pixels, y down";
  EXPECT_FLOAT_EQ(rings[0]->radius, 20);
  EXPECT_FLOAT_EQ(rings[0]->width, 10);
  ExpectColor(rings[0]->color, {1, 1, 1, 0.8f});

  // At 0.25 of 0.5 s, t is 0.5 and the eased growth is 1 - 0.5 x 0.5 = 0.75, giving a radius of
  // 95, or 47.5 on the half-size surface. Opacity falls linearly from 0.8 to 0.4.
  Frames(1, 0.25f);  // halfway: three quarters of the growth (eased out), half the opacity
  surface.Reset();
  DrawPointerRipples(surface, UiScaler(540, 960));
  rings = surface.CallsOf(Kind::StrokeCircle);
  ASSERT_EQ(rings.size(), 1u);
  EXPECT_FLOAT_EQ(rings[0]->radius, (20 + 100 * 0.75f) * 0.5f) << "sizes scale with the surface";
  EXPECT_NEAR(rings[0]->color.a, 0.4f, 1e-5f);

  // The total age is now 0.55 s, past the duration of 0.5 s, so the ripple is removed.
  Frames(1, 0.3f);
  EXPECT_EQ(ripple->Count(), 0u);
}

TEST_F(UiShapesTest, RipplesBeyondTheLimitReplaceTheOldest) {
  auto* ripple = MakeControl({0, 0, 1080, 1920})->AddComponent<PointerRipple>();
  // The x coordinate doubles as a serial number: 0, 1 and 2 are pushed out, leaving 3 as the
  // oldest.
  for (size_t i = 0; i < PointerRipple::kMaxRipples + 3; ++i) ripple->Spawn({static_cast<float>(i), 0});
  ASSERT_EQ(ripple->Count(), PointerRipple::kMaxRipples);
  EXPECT_EQ(ripple->At(0).center.x, 3) << "the three oldest gave way";
  EXPECT_EQ(ripple->At(PointerRipple::kMaxRipples - 1).center.x, PointerRipple::kMaxRipples + 2);
  // Had this point been stored, the last centre would be NaN, which equals nothing, and the check
  // below would fail.
  ripple->Spawn({std::numeric_limits<float>::quiet_NaN(), 0});
  EXPECT_EQ(ripple->At(PointerRipple::kMaxRipples - 1).center.x, PointerRipple::kMaxRipples + 2)
      << "a point that is not a number starts nothing";
}

}  // namespace
