/*
 * Builds small canvases in code, draws them with the UI drawer and checks the recorded calls or,
 * for radial fills, the pixels. Layout is in reference units with y up from the bottom-left, on a
 * 1080 x 1920 area, while surfaces use pixels with y down. The drawer scales the layout to fit,
 * flips it and centres it. The recording surface keeps its calls until Reset, so tests that draw
 * twice on it reset it in between.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/render/RecordingDrawSurface.h"
#include "engine/render/software/SoftwareDrawSurface.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawer.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

using Kind = DrawCall::Kind;

// Compares with a small tolerance, because the rectangles come out of floating-point scaling and
// flipping.
void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

void ExpectColor(const Color& actual, const Color& expected) {
  EXPECT_NEAR(actual.r, expected.r, 1e-4f);
  EXPECT_NEAR(actual.g, expected.g, 1e-4f);
  EXPECT_NEAR(actual.b, expected.b, 1e-4f);
  EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

// Holds helpers that build a canvas and its controls, plus a surface of half the reference size,
// on which one unit is half a pixel.
class UiDrawerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterUiTypes();
  }

  static GameObject* MakeCanvas(int order = 0) {
    GameObject* go = GameObject::Create("Canvas");
    go->AddComponent<UiRect>();
    go->AddComponent<Canvas>()->SetSortingOrder(order);
    return go;
  }
  // A control at `r` in reference units, from the bottom-left corner of its parent.
  static GameObject* MakeControl(GameObject* parent, Rect r, const char* name = "Control") {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* rect = go->AddComponent<UiRect>();
    // With both anchors and the pivot at the corner, the position is the offset from the parent's
    // bottom-left and sizeDelta is the size itself, so `r` can be read as a plain rectangle.
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
    rect->anchoredPosition = {r.x, r.y};
    rect->sizeDelta = {r.width, r.height};
    return go;
  }
  static Image* MakePanel(GameObject* parent, Rect r, Color color) {
    auto* image = MakeControl(parent, r, "Panel")->AddComponent<Image>();
    image->SetColor(color);
    return image;
  }
  static Text* MakeLabel(GameObject* parent, Rect r, const std::string& content, TextAlignment alignment) {
    auto* text = MakeControl(parent, r, "Label")->AddComponent<Text>();
    text->SetText(content);
    text->SetFontSize(40);
    // Alpha is 1, so an opacity read from a drawn label comes from its groups alone.
    text->SetColor({0.2f, 0.3f, 0.4f, 1});
    text->SetAlignment(alignment);
    return text;
  }

  std::vector<const DrawCall*> Rects() const { return surface.CallsOf(Kind::FillRect); }

  RecordingDrawSurface surface{{540, 960}};
  UiDrawer drawer;
};

TEST_F(UiDrawerTest, CanvasesAreDrawnBySortingOrderInFlippedScaledPixels) {
  // The canvas with the higher order is made first, so drawing in creation order would fail the
  // checks.
  MakePanel(MakeCanvas(1), {0, 0, 200, 100}, Color::Red());
  // The top edge is at 1820 + 100 = 1920, the full height, so the flipped y is 0; x is 100 * 0.5 =
  // 50.
  MakePanel(MakeCanvas(0), {100, 1820, 100, 100}, {0, 1, 0, 1});
  drawer.Draw(surface);
  auto rects = Rects();
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0]->color, (Color{0, 1, 0, 1}));  // order 0 below
  ExpectRect(rects[0]->rect, {50, 0, 50, 50});      // the top edge of the layout is the top of the surface
  EXPECT_EQ(rects[1]->color, Color::Red());
  // The top is 100 units up, so y is (1920 - 100) * 0.5 = 910.
  ExpectRect(rects[1]->rect, {0, 910, 100, 50});
  EXPECT_TRUE(surface.CallsOf(Kind::Clear).empty());  // the world below stays
}

TEST_F(UiDrawerTest, AWideSurfaceShowsTheLayoutCentredBetweenBars) {
  MakePanel(MakeCanvas(), {0, 0, 200, 100}, Color::Red());
  // Height limits the scale to 960 / 1920 = 0.5. The layout is then 540 pixels wide, which leaves
  // (1080 - 540) / 2 = 270 on either side.
  RecordingDrawSurface wide({1080, 960});
  drawer.Draw(wide);
  auto rects = wide.CallsOf(Kind::FillRect);
  ASSERT_EQ(rects.size(), 1u);
  ExpectRect(rects[0]->rect, {270, 910, 100, 50});
}

TEST_F(UiDrawerTest, ButtonsTintTheirImageByWhetherTheyTakeClicks) {
  GameObject* canvas = MakeCanvas();
  Image* own = MakePanel(canvas, {0, 0, 100, 100}, {0.5f, 1, 1, 1});
  auto* button = own->gameObject()->AddComponent<Button>();
  button->SetNormalColor({1, 0.5f, 1, 1});
  // A second button whose target is a child's image.
  GameObject* holder = MakeControl(canvas, {200, 0, 100, 100}, "Holder");
  // The holder has no image of its own, so the button tints the child's, and two rectangles are
  // drawn in all.
  auto* other = holder->AddComponent<Button>();
  Image* child = MakePanel(holder, {0, 0, 50, 50}, Color::White());
  other->SetTargetGraphic(child);
  other->SetDisabledColor({0.5f, 0.5f, 0.5f, 0.5f});

  drawer.Draw(surface);
  auto rects = Rects();
  ASSERT_EQ(rects.size(), 2u);
  // The tint multiplies the image's colour by channel: red 0.5 * 1, green 1 * 0.5.
  ExpectColor(rects[0]->color, {0.5f, 0.5f, 1, 1});
  ExpectColor(rects[1]->color, Color::White());

  button->SetInteractable(false);
  // The second button stays interactable itself; its group alone must bring out the disabled
  // colour.
  holder->AddComponent<CanvasGroup>()->SetInteractable(false);  // the group greys out the second
  surface.Reset();
  drawer.Draw(surface);
  rects = Rects();
  ASSERT_EQ(rects.size(), 2u);
  // The first button keeps its default disabled colour, 0.784 in each channel with alpha 0.5,
  // multiplied here by the image's red of 0.5.
  ExpectColor(rects[0]->color, {0.5f * 0.784f, 0.784f, 0.784f, 0.5f});
  ExpectColor(rects[1]->color, {0.5f, 0.5f, 0.5f, 0.5f});
}

TEST_F(UiDrawerTest, FilledImagesShowTheirFillAmount) {
  GameObject* canvas = MakeCanvas();
  Image* bar = MakePanel(canvas, {0, 0, 400, 100}, Color::Red());
  bar->SetType(ImageType::Filled);
  bar->SetFillAmount(0.25f);
  Image* column = MakePanel(canvas, {0, 200, 100, 400}, Color::Red());
  column->SetType(ImageType::Filled);
  column->SetFillMethod(FillMethod::Vertical);
  column->SetFillAmount(0.5f);
  Image* empty = MakePanel(canvas, {0, 800, 100, 100}, Color::Red());
  empty->SetType(ImageType::Filled);
  // An amount of zero must produce no call at all, which is why two rectangles are expected from
  // three images.
  empty->SetFillAmount(0);

  drawer.Draw(surface);
  auto rects = Rects();
  ASSERT_EQ(rects.size(), 2u);
  // A quarter of 400 units is 100, or 50 pixels wide.
  ExpectRect(rects[0]->rect, {0, 910, 50, 50});   // the left quarter
  // The filled part spans 200 to 400 units up, so its top is at (1920 - 400) * 0.5 = 760 and its
  // height is 100 pixels.
  ExpectRect(rects[1]->rect, {0, 760, 50, 100});  // the lower half: it grows from the bottom
}

TEST_F(UiDrawerTest, CanvasGroupOpacityMultipliesDownAndHidesAtZero) {
  GameObject* canvas = MakeCanvas();
  GameObject* group = MakeControl(canvas, {0, 0, 1080, 1920}, "Group");
  auto* outer = group->AddComponent<CanvasGroup>();
  outer->SetAlpha(0.5f);
  MakePanel(group, {0, 0, 100, 100}, {1, 1, 1, 0.8f});
  MakeLabel(group, {0, 200, 400, 100}, "Hello", TextAlignment::MiddleCenter);

  drawer.Draw(surface);
  auto rects = Rects();
  auto texts = surface.CallsOf(Kind::DrawText);
  ASSERT_EQ(rects.size(), 1u);
  ASSERT_EQ(texts.size(), 1u);
  // The group's 0.5 times the panel's own 0.8.
  EXPECT_NEAR(rects[0]->color.a, 0.4f, 1e-5f);
  EXPECT_NEAR(texts[0]->color.a, 0.5f, 1e-5f);

  outer->SetAlpha(0);
  surface.Reset();
  drawer.Draw(surface);
  // At zero opacity the whole subtree is skipped, not drawn with transparent colours.
  EXPECT_TRUE(surface.Calls().empty());
}

// Covers a disabled image, an inactive object, a disabled label and a disabled canvas whose child
// is itself enabled. None may leave a call on the surface.
TEST_F(UiDrawerTest, DisabledOrInactiveControlsAreNotDrawn) {
  GameObject* canvas = MakeCanvas();
  MakePanel(canvas, {0, 0, 100, 100}, Color::Red())->SetEnabled(false);
  MakePanel(canvas, {0, 0, 100, 100}, Color::Red())->gameObject()->SetActive(false);
  MakeLabel(canvas, {0, 0, 100, 100}, "x", TextAlignment::UpperLeft)->SetEnabled(false);
  GameObject* switchedOff = MakeCanvas(1);
  MakePanel(switchedOff, {0, 0, 100, 100}, Color::Red());
  switchedOff->GetComponent<Canvas>()->SetEnabled(false);
  drawer.Draw(surface);
  EXPECT_TRUE(surface.Calls().empty());
}

// Anchors are the vertical centres of lines. A first line at the top sits at 1620 + 23 = 1643, and
// a last line at the bottom at 1820 - 23 = 1797. Two centred lines lie 23 pixels either side of
// 1720. An empty line makes no call but keeps its space, so "Three" lands at 1643 + 2 * 46 = 1735.
TEST_F(UiDrawerTest, LabelsSitInTheirRectangleByAlignmentOneCallPerLine) {
  struct Case {
    TextAlignment alignment;
    std::string content;
    std::vector<Vector2> anchors;
    TextAlign align;
  };
  // Full-size surface: the label covers x 100..500, y 1620..1820 in pixels; lines are 46 px apart.
  const std::vector<Case> cases = {
      {TextAlignment::UpperLeft, "One", {{100, 1643}}, TextAlign::Left},
      {TextAlignment::MiddleCenter, "One", {{300, 1720}}, TextAlign::Center},
      {TextAlignment::LowerRight, "One", {{500, 1797}}, TextAlign::Right},
      {TextAlignment::MiddleCenter, "One\nTwo", {{300, 1697}, {300, 1743}}, TextAlign::Center},
      {TextAlignment::UpperLeft, "One\n\nThree", {{100, 1643}, {100, 1735}}, TextAlign::Left},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content + " " + std::to_string(static_cast<int>(c.alignment)));
    GameObject* canvas = MakeCanvas();
    MakeLabel(canvas, {100, 100, 400, 200}, c.content, c.alignment);
    RecordingDrawSurface full;
    drawer.Draw(full);
    auto texts = full.CallsOf(Kind::DrawText);
    // Fatal, because the loop indexes the expected anchors by the number of drawn texts.
    ASSERT_EQ(texts.size(), c.anchors.size());
    for (size_t i = 0; i < texts.size(); ++i) {
      EXPECT_NEAR(texts[i]->position.x, c.anchors[i].x, 1e-3f);
      EXPECT_NEAR(texts[i]->position.y, c.anchors[i].y, 1e-3f);
      EXPECT_EQ(texts[i]->align, c.align);
      EXPECT_FLOAT_EQ(texts[i]->size, 40);
    }
    // Removes this case's canvas, or the next case would draw its label too.
    DestroyImmediate(canvas);
  }
}

// Checks pixels, since a sector is not a rectangle that could be compared. A clockwise quarter
// covers the upper right, a half the right side, and three quarters all but the upper left;
// anticlockwise mirrors this. The sample points keep off the sector's edges, where rounding could
// decide the colour.
TEST_F(UiDrawerTest, ARadialFillIsASectorGrowingFromTheTop) {
  struct Case {
    float amount;
    bool clockwise;
    std::vector<Vector2> filled, empty;  // offsets from the centre in pixels, y down
  };
  const std::vector<Case> cases = {
      {0.5f, true, {{50, 0}, {10, -60}, {10, 60}}, {{-50, 0}, {-10, -60}}},
      {0.5f, false, {{-50, 0}, {-10, 60}}, {{50, 0}, {10, -60}}},
      {0.25f, true, {{50, -50}, {5, -80}}, {{50, 50}, {-50, -50}, {-50, 50}}},
      {0.75f, true, {{50, -50}, {50, 50}, {-50, 50}}, {{-50, -50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.amount) + (c.clockwise ? " clockwise" : " anticlockwise"));
    GameObject* canvas = MakeCanvas();
    // 200 x 200 pixels centred at (270, 480) on a 540 x 960 surface.
    Image* timer = MakePanel(canvas, {340, 760, 400, 400}, Color::Red());
    timer->SetType(ImageType::Filled);
    timer->SetFillMethod(FillMethod::Radial360);
    timer->SetFillAmount(c.amount);
    timer->SetFillClockwise(c.clockwise);
    SoftwareDrawSurface pixels(540, 960);
    // The drawer leaves the background alone, so the surface is cleared first to give unfilled
    // points a known colour.
    pixels.Clear(Color::Black());
    drawer.Draw(pixels);
    for (Vector2 p : c.filled)
      EXPECT_EQ(pixels.Picture().At(270 + static_cast<int>(p.x), 480 + static_cast<int>(p.y)),
                (Rgba8{255, 0, 0, 255}))
          << p.x << "," << p.y;
    for (Vector2 p : c.empty)
      EXPECT_EQ(pixels.Picture().At(270 + static_cast<int>(p.x), 480 + static_cast<int>(p.y)),
                (Rgba8{0, 0, 0, 255}))
          << p.x << "," << p.y;
    // Nothing outside the image's rectangle.
    EXPECT_EQ(pixels.Picture().At(168, 480), (Rgba8{0, 0, 0, 255}));
    // The image spans x 170 to 370 and y 380 to 580, so these points lie just past its left, right
    // and top edges.
    EXPECT_EQ(pixels.Picture().At(372, 480), (Rgba8{0, 0, 0, 255}));
    EXPECT_EQ(pixels.Picture().At(270, 377), (Rgba8{0, 0, 0, 255}));
    DestroyImmediate(canvas);
  }
}

}  // namespace
