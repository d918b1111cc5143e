/*
 * Draws the labels that behaviours issue from OnGUI onto a recording surface, then checks the text
 * calls that come out. The drawer calls OnGUI on enabled, active behaviours during Draw, and each
 * line of a label becomes its own text call. The surface keeps its calls until Reset, so a test
 * resets it before drawing again.
 */
#include "engine/ui/ImmediateGui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/render/RecordingDrawSurface.h"
#include "tests/support/EngineFixture.h"

namespace {

class Labeller final : public engine::MonoBehaviour {
 public:
  void OnGUI() override {
    ++draws;
    // Works on a copy of the skin's style, so the font size set here does not leak into other
    // labels.
    engine::GUIStyle style = engine::GUI::skin().label;
    style.fontSize = fontSize;
    engine::GUI::Label(engine::Rect{50, 50, 2000, 100}, text, style);
  }
  std::string text = "label";
  float fontSize = 48;
  int draws = 0;
};

// Has no OnGUI of its own, so it must add nothing to the drawn texts.
class Silent final : public engine::MonoBehaviour {
 public:
  void Update() override {}
};

using ImmediateGuiTest = testsupport::EngineTest;

// Keeps the order of the calls, which lets a test compare drawing order as well as content.
std::vector<std::string> Texts(const engine::RecordingDrawSurface& surface) {
  std::vector<std::string> texts;
  for (const engine::DrawCall* call : surface.CallsOf(engine::DrawCall::Kind::DrawText))
    texts.push_back(call->text);
  return texts;
}

TEST_F(ImmediateGuiTest, LabelsAreDrawnEachDrawByEnabledBehavioursOnly) {
  auto* first = engine::GameObject::Create("First")->AddComponent<Labeller>();
  auto* second = engine::GameObject::Create("Second")->AddComponent<Labeller>();
  engine::GameObject::Create("Silent")->AddComponent<Silent>();
  second->text = "top line\nsecond line";
  second->fontSize = 0;  // the skin's size
  engine::ImmediateGuiDrawer drawer;
  engine::RecordingDrawSurface surface;
  drawer.Draw(surface);
  EXPECT_EQ(Texts(surface), (std::vector<std::string>{"label", "top line", "second line"}));
  const auto calls = surface.CallsOf(engine::DrawCall::Kind::DrawText);
  EXPECT_EQ(calls[0]->size, 48);
  EXPECT_EQ(calls[0]->position.x, 50);
  EXPECT_GT(calls[0]->position.y, 50) << "the line hangs from the rectangle's top";
  EXPECT_LT(calls[0]->position.y, 50 + 48);
  EXPECT_EQ(calls[1]->size, engine::GUISkin::kDefaultFontSize);
  EXPECT_GT(calls[2]->position.y, calls[1]->position.y);

  // Nothing is kept between draws; a disabled or inactive behaviour draws nothing.
  first->SetEnabled(false);
  second->gameObject()->SetActive(false);
  surface.Reset();
  drawer.Draw(surface);
  EXPECT_TRUE(Texts(surface).empty());
  first->SetEnabled(true);
  engine::Destroy(second->gameObject());
  // Destroy is deferred, so a frame has to pass before the object is gone.
  Frames(1);
  surface.Reset();
  drawer.Draw(surface);
  EXPECT_EQ(Texts(surface), (std::vector<std::string>{"label"}));
  // Counts the first and third draws; the second came while the behaviour was disabled.
  EXPECT_EQ(first->draws, 2);
}

TEST_F(ImmediateGuiTest, ALabelOutsideOnGuiDrawsNothingAndIsReported) {
  engine::GUI::Label(engine::Rect{0, 0, 10, 10}, "stray");
  // The repeat must stay out of the log, which is why the count below is 1 after two stray calls.
  engine::GUI::Label(engine::Rect{0, 0, 10, 10}, "stray again");
  EXPECT_TRUE(log->Contains(engine::LogSeverity::Error, "GUI::Label was called outside OnGUI"));
  EXPECT_EQ(log->Count("GUI::Label was called outside OnGUI"), 1u) << "once a run";
}

}  // namespace
