/*
 * Checks that a stretched panel carrying UiSafeArea lifts its bottom edge above the tallest
 * reserve held at the bottom of the screen, plus its margin. Owners register heights through the
 * static ScreenReserve, and a frame has to run before the rectangle shows the change. Later
 * rectangles are compared with the one laid out while nothing was reserved, so that first frame
 * must come before any SetBottom call.
 */
#include "engine/ui/UiSafeArea.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

class UiSafeAreaTest : public testsupport::EngineTest {
 protected:
  void RegisterTypes() override { RegisterUiTypes(); }
};

TEST_F(UiSafeAreaTest, AStretchedControlKeepsItsTopAndRaisesItsBottomOutOfTheLargestLiveReserve) {
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<UiRect>();
  canvas->AddComponent<Canvas>();
  GameObject* panel = GameObject::Create("Panel");
  panel->transform()->SetParent(canvas->transform(), false);
  auto* rect = panel->AddComponent<UiRect>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  // With an off-centre pivot, a change of height alone would shift both edges; the top stays put
  // only if the position is corrected too.
  rect->pivot = {0.5f, 0.25f};
  rect->anchoredPosition = {0, 10};
  rect->sizeDelta = {0, -40};
  auto* area = panel->AddComponent<UiSafeArea>();
  area->margin = 6;
  Frames(1);
  const Rect free = rect->ReferenceRect();

  GameObject* banner = GameObject::Create("Banner");
  GameObject* smaller = GameObject::Create("Smaller");
  ScreenReserve::SetBottom(banner, 150);
  ScreenReserve::SetBottom(smaller, 50);
  EXPECT_EQ(ScreenReserve::Bottom(), 150);
  Frames(1);
  Rect kept = rect->ReferenceRect();
  // 150 reserved plus the margin of 6.
  EXPECT_FLOAT_EQ(kept.y, free.y + 156);
  EXPECT_FLOAT_EQ(kept.y + kept.height, free.y + free.height) << "the top edge stays";

  ScreenReserve::SetBottom(banner, 90);  // one entry per owner
  Destroy(smaller);
  Frames(2);
  EXPECT_EQ(ScreenReserve::Bottom(), 90);
  EXPECT_FLOAT_EQ(rect->ReferenceRect().y, free.y + 96);
  Destroy(banner);  // gone without releasing
  Frames(2);
  EXPECT_EQ(ScreenReserve::Bottom(), 0);
  EXPECT_EQ(rect->ReferenceRect(), free);

  // Without a UiRect there is nothing to inset, so the frame logs an error.
  GameObject* bare = GameObject::Create("Bare");
  bare->AddComponent<UiSafeArea>();
  Frames(1);
  EXPECT_TRUE(log->Contains(LogSeverity::Error, "UiSafeArea: 'Bare' has no UiRect"));
}

}  // namespace
}  // namespace engine
