/*
 * These tests check the arithmetic that turns anchors, pivot, position and size into rectangles in
 * reference units, and the mapping between those units and window pixels. Layout tests build small
 * trees under a canvas and compare the rectangle a UiRect reports with the expected one; some
 * compare the entry in a freshly built UiElementList as well, since both must agree. Scaler tests
 * construct a UiScaler from a window size, check its scale and viewport, and convert points there
 * and back. The reference area is 1080 x 1920 throughout.
 */
#include <gtest/gtest.h>

#include "engine/app/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiElementList.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScaler.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// The five inputs of a UiRect, filled by position in the tables below, so the order of the fields
// matters. Where the anchors meet, `size` is the full size; where they are apart, it is added to
// the span between them.
struct RectLayout {
  Vector2 anchorMin, anchorMax, pivot, position, size;
};

void Apply(UiRect* r, const RectLayout& s) {
  r->anchorMin = s.anchorMin;
  r->anchorMax = s.anchorMax;
  r->pivot = s.pivot;
  r->anchoredPosition = s.position;
  r->sizeDelta = s.size;
}

// A small tolerance absorbs float rounding from fractional anchors and scales. `what` names the
// rectangle, as one test checks several.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
  EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

class UiLayoutTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterUiTypes();
  }

  // The layout set here is far from the full area on purpose: if it were used, the canvas would be
  // 118 x 202 at (221, 389), and the expected rectangles of its children would not hold.
  GameObject* MakeCanvas() {
    GameObject* go = GameObject::Create("Canvas");
    Apply(go->AddComponent<UiRect>(), {{0.2f, 0.2f}, {0.3f, 0.3f}, {0, 0}, {5, 5}, {10, 10}});  // ignored
    go->AddComponent<Canvas>();
    return go;
  }
  static GameObject* MakeChild(const char* name, GameObject* parent, const RectLayout& layout) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    Apply(go->AddComponent<UiRect>(), layout);
    return go;
  }
};

TEST_F(UiLayoutTest, TheTopLevelCanvasCoversTheReferenceArea) {
  GameObject* canvas = MakeCanvas();
  ExpectRect(canvas->GetComponent<UiRect>()->ReferenceRect(), {0, 0, 1080, 1920}, "canvas");
}

// The parent is laid out in the canvas and the child in the parent. Both expected rectangles are
// absolute, in the canvas's reference units, not relative to the parent.
struct NestedCase {
  const char* name;
  RectLayout parent;
  RectLayout child;
  Rect expectedParent;
  Rect expectedChild;
};

class UiNestedLayoutTest : public UiLayoutTest, public ::testing::WithParamInterface<NestedCase> {};

TEST_P(UiNestedLayoutTest, ChildRectsFollowTheirParentsAnchors) {
  const NestedCase& c = GetParam();
  GameObject* parent = MakeChild("Parent", MakeCanvas(), c.parent);
  GameObject* child = MakeChild("Child", parent, c.child);
  ExpectRect(parent->GetComponent<UiRect>()->ReferenceRect(), c.expectedParent,
             std::string(c.name) + " parent");
  ExpectRect(child->GetComponent<UiRect>()->ReferenceRect(), c.expectedChild, std::string(c.name) + " child");

  // The traversal the front-ends draw from computes the same rectangles.
  UiElementList list;
  list.Build();
  // Parents come before their children in the list: canvas, parent, child. The child is therefore
  // element 2.
  ASSERT_EQ(list.Elements().size(), 3u);
  ExpectRect(list.Elements()[2].referenceRect, c.expectedChild, std::string(c.name) + " listed child");
}

// Parent A: a 400 x 600 panel pinned to the bottom-left corner at (100, 200).
const RectLayout kPanelA{{0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 600}};
// What kPanelA resolves to; cases that use the panel as parent only need to work out the child.
const Rect kRectA{100, 200, 400, 600};

// Per axis, size = anchor span * parent size + size delta. The pivot's place lies at the pivot's
// fraction of the way between the anchors, plus the position; the low edge is that place minus
// pivot * size. In the last case the width is 400 - 100 = 300, the pivot sits at 100 + 0.25 * 400
// + 10 = 210, and the left edge at 210 - 0.25 * 300 = 135.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiNestedLayoutTest,
    ::testing::Values(NestedCase{"centred point",
                                 {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}},
                                 {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, -5}, {50, 20}},
                                 {440, 910, 200, 100},
                                 {525, 945, 50, 20}},
                      NestedCase{"stretched with insets",
                                 {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-100, -200}},
                                 {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}},
                                 {50, 100, 980, 1720},
                                 {60, 110, 960, 1700}},
                      NestedCase{"top-right corner",
                                 {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}},
                                 {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}},
                                 {970, 1850, 100, 50},
                                 {970, 1850, 10, 10}},
                      NestedCase{"top strip",
                                 {{0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 200}},
                                 {{0, 0}, {.5f, 1}, {0, 0}, {0, 0}, {0, 0}},
                                 {0, 1720, 1080, 200},
                                 {0, 1720, 540, 200}},
                      NestedCase{"upper half of a panel",
                                 kPanelA,
                                 {{0, .5f}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}},
                                 kRectA,
                                 {100, 500, 400, 300}},
                      NestedCase{"pivot at the right",
                                 kPanelA,
                                 {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {40, 30}},
                                 kRectA,
                                 {460, 200, 40, 30}},
                      NestedCase{"offset pivot inside a stretch",
                                 kPanelA,
                                 {{0, 0}, {1, 0}, {.25f, 0}, {10, 20}, {-100, 50}},
                                 kRectA,
                                 {135, 220, 300, 50}}),
    [](const ::testing::TestParamInfo<NestedCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in parameter names, so "top-right
      // corner" becomes "top_right_corner". Two cases must not become equal this way, as names
      // have to be unique.
      std::string name = info.param.name;
      // The cast below matters because isalnum is undefined for negative char values.
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(UiLayoutTest, ObjectsWithoutARectPassTheirParentsRectThrough) {
  GameObject* panel = MakeChild("Panel", MakeCanvas(), kPanelA);
  GameObject* group = GameObject::Create("Plain");
  group->transform()->SetParent(panel->transform(), false);
  // Stretched over its parent with no insets, the child shows which rectangle it was given. The
  // object between has none, so it must be the panel's.
  GameObject* child = MakeChild("Child", group, {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}});
  ExpectRect(child->GetComponent<UiRect>()->ReferenceRect(), kRectA, "child of a plain object");
}

TEST_F(UiLayoutTest, TransformScaleScalesAControlAndItsChildrenAboutItsPivot) {
  GameObject* panel =
      MakeChild("Panel", MakeCanvas(), {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}});
  // Set before the children exist; their layout values stay unscaled and the scale is applied when
  // rectangles are computed.
  panel->transform()->SetLocalScale({2, 2, 1});
  GameObject* fill = MakeChild("Fill", panel, {{0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}});
  GameObject* dot = MakeChild("Dot", panel, {{.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {25, 0}, {10, 10}});
  ExpectRect(panel->GetComponent<UiRect>()->ReferenceRect(), {440, 860, 200, 200}, "panel");
  ExpectRect(fill->GetComponent<UiRect>()->ReferenceRect(), {440, 860, 200, 200}, "fill");
  // Both offset and size are doubled: the dot's centre moves from 25 to 50 units right of the
  // panel's centre at 540, and its width from 10 to 20, so it starts at 540 + 50 - 10 = 580.
  ExpectRect(dot->GetComponent<UiRect>()->ReferenceRect(), {580, 950, 20, 20}, "dot");

  UiElementList list;
  list.Build();
  ASSERT_EQ(list.Elements().size(), 4u);
  // Siblings follow in the order they were added: canvas, panel, fill, dot.
  ExpectRect(list.Elements()[3].referenceRect, {580, 950, 20, 20}, "listed dot");
}

// `scale` is window pixels per reference unit, and `viewport` is the part of the window, in
// pixels, that the reference area fills.
struct ScalerCase {
  const char* name;
  int width, height;
  float scale;
  Rect viewport;
};

// No engine is needed here, because the scaler gets its window size as arguments.
class UiScalerTest : public ::testing::TestWithParam<ScalerCase> {};

TEST_P(UiScalerTest, KeepsTheReferenceAspectCentredInTheWindow) {
  const ScalerCase& c = GetParam();
  UiScaler scaler(c.width, c.height);
  EXPECT_FLOAT_EQ(scaler.Scale(), c.scale);
  ExpectRect(scaler.Viewport(), c.viewport, c.name);
  // Mapping the two opposite corners checks scale and offset together, and that y is not flipped
  // on the way to the screen.
  Vector2 low = scaler.ReferenceToScreen(Vector2{0, 0});
  Vector2 high = scaler.ReferenceToScreen(Vector2{1080, 1920});
  EXPECT_NEAR(low.x, c.viewport.x, 1e-3f);
  EXPECT_NEAR(low.y, c.viewport.y, 1e-3f);
  EXPECT_NEAR(high.x, c.viewport.x + c.viewport.width, 1e-3f);
  EXPECT_NEAR(high.y, c.viewport.y + c.viewport.height, 1e-3f);
  // And back: a point in the window maps to the reference point it shows.
  Vector2 back = scaler.ScreenToReference(scaler.ReferenceToScreen(Vector2{270, 1500}));
  // Looser than the checks above, since the rounding of two conversions adds up.
  EXPECT_NEAR(back.x, 270, 1e-2f);
  EXPECT_NEAR(back.y, 1500, 1e-2f);
  ExpectRect(scaler.ScreenToReference(scaler.ReferenceToScreen(Rect{10, 20, 300, 400})), {10, 20, 300, 400},
             std::string(c.name) + " rect round trip");
}

// The scale is the smaller of width / 1080 and height / 1920, and the space left over is split
// evenly. For 1920 x 1080 that is 0.5625, which gives a width of 607.5 and bars of (1920 - 607.5)
// / 2 = 656.25. For 1080 x 2400 the scale stays 1 and the bars are 240 high.
INSTANTIATE_TEST_SUITE_P(
    Windows, UiScalerTest,
    ::testing::Values(ScalerCase{"reference", 1080, 1920, 1.0f, {0, 0, 1080, 1920}},
                      ScalerCase{"half", 540, 960, 0.5f, {0, 0, 540, 960}},
                      ScalerCase{"landscape", 1920, 1080, 0.5625f, {656.25f, 0, 607.5f, 1080}},
                      ScalerCase{"tall phone", 1080, 2400, 1.0f, {0, 240, 1080, 1920}},
                      ScalerCase{"wide desktop", 2160, 1920, 1.0f, {540, 0, 1080, 1920}}),
    [](const ::testing::TestParamInfo<ScalerCase>& info) {
      // Spaces are not allowed in GoogleTest parameter names.
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

using UiScalerSizeTest = testsupport::EngineTest;

TEST_F(UiScalerSizeTest, RefusesAnEmptyWindowAndKeepsTheLastSize) {
  ScopedLogCapture log;
  UiScaler scaler(540, 960);
  // A zero width would give a scale of zero, which cannot be inverted to map the screen back. The
  // whole pair is refused, so the scaler still answers for 540 x 960.
  scaler.SetWindowSize(0, 960);
  EXPECT_EQ(scaler.WindowWidth(), 540);
  EXPECT_FLOAT_EQ(scaler.Scale(), 0.5f);
  EXPECT_TRUE(log->Contains(LogSeverity::Warning, "window size 0 x 960 refused"));

  Screen::SetWidth(2160);
  Screen::SetHeight(1920);
  // At 2160 x 1920 the height limits the scale to 1, so (2160 - 1080) / 2 = 540 pixels remain on
  // the left.
  EXPECT_FLOAT_EQ(UiScaler::FromScreen().Viewport().x, 540.0f);
}

}  // namespace
