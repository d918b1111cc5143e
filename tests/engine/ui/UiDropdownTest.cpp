/*
 * These tests drive a Dropdown through direct calls and through injected pointer presses that run
 * whole engine frames. The fixture puts up a canvas first, then places controls on it by
 * rectangle, and the dropdowns it makes report their notifications into one shared list. That list
 * lets a test tell a silent change of value from an announced one. Expected rectangles are in
 * reference units with y growing upwards, so a list below its control has smaller y values. The
 * last test takes the control from a scene file instead of building it in code.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <string>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/input/Input.h"
#include "engine/scene/Find.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

using Labels = std::vector<std::string>;

class UiDropdownTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();  // the screen is 1080 x 1920: a pixel is a reference unit
    _canvas = GameObject::Create("Canvas");
    _canvas->AddComponent<UiRect>();
    _canvas->AddComponent<Canvas>();
  }

  // A control pinned to the canvas's bottom-left corner at `r`.
  GameObject* Control(const char* name, Rect r) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(_canvas->transform(), false);
    auto* rect = go->AddComponent<UiRect>();
    // With both anchors and the pivot at (0, 0), the position is the lower-left corner and the
    // size delta is the whole size, so `r` comes out unchanged as the control's reference
    // rectangle.
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
    rect->anchoredPosition = {r.x, r.y};
    rect->sizeDelta = {r.width, r.height};
    go->AddComponent<Image>();
    return go;
  }
  Dropdown* MakeDropdown(Rect r, Labels options) {
    GameObject* go = Control("Levels", r);
    auto* dropdown = go->AddComponent<Dropdown>();
    GameObject* caption = GameObject::Create("Caption");
    caption->transform()->SetParent(go->transform(), false);
    caption->AddComponent<UiRect>();
    dropdown->SetCaptionText(caption->AddComponent<Text>());
    dropdown->SetOptions(std::move(options));
    // Added after the options are set, so nothing done during setup can end up in `changes`.
    dropdown->onValueChanged.AddListener([this](int v) { changes.push_back(v); });
    return dropdown;
  }
  // A press and a release at `at`, each in a frame of its own, as a finger gives them.
  void Tap(Vector2 at) {
    Input::InjectPointerDown(0, at);
    // The press has to be routed in a frame of its own before the release is injected; the tests
    // read the state after the second frame.
    Frames(1);
    Input::InjectPointerUp(0, at);
    Frames(1);
  }
  static Vector2 Centre(GameObject* object) {
    // The result is in reference units but Tap takes pixels, so this works only while the screen
    // has the reference size. A control at {100, 1000, 400, 100} gives (300, 1050).
    Rect r = object->GetComponent<UiRect>()->ReferenceRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  static Labels ItemLabels(const Dropdown& d) {
    Labels out;
    // Walks up from index 0 until ItemObject returns null, so the number of labels also shows how
    // many items the open list has.
    for (int i = 0; d.ItemObject(i); ++i)
      out.push_back(d.ItemObject(i)->GetComponentInChildren<Text>()->text());
    return out;
  }

  // Values passed to onValueChanged, in order. It is not cleared between the steps of a test.
  std::vector<int> changes;

 private:
  GameObject* _canvas = nullptr;
};

// One row for SetValue: the dropdown is put at `start` silently, then asked for `set`, and must
// end at `expected`.
struct ValueCase {
  std::string name;
  int options;
  int start;
  int set;
  int expected;
  // True when the value after clamping differs from `start`, not merely when `set` does.
  bool notifies;
  // GoogleTest finds this friend by argument lookup and prints the case name in failures instead
  // of the bytes of the struct.
  friend void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }
};

// The parameter interface is mixed in because the fixture already derives from the test base;
// TestWithParam would bring in a second one.
class DropdownValueTest : public UiDropdownTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(DropdownValueTest, SetValueClampsToTheOptionsAndNotifiesOnlyAChange) {
  const ValueCase& c = GetParam();
  Labels options;
  // Labels count from 1 while indices count from 0, so index 3 shows "4". The caption check below
  // adds 1 for the same reason.
  for (int i = 1; i <= c.options; ++i) options.push_back(std::to_string(i));
  Dropdown* d = MakeDropdown({100, 1000, 400, 100}, options);
  // The silent setter keeps the starting value out of `changes`, which must hold only what
  // SetValue reports.
  d->SetValueWithoutNotify(c.start);
  d->SetValue(c.set);
  EXPECT_EQ(d->value(), c.expected);
  EXPECT_EQ(changes, c.notifies ? std::vector<int>{c.expected} : std::vector<int>{});
  EXPECT_EQ(d->captionText()->text(), c.options ? std::to_string(c.expected + 1) : "");
}

// Clamping comes before the comparison with the current value. With 4 options, a request for 9
// becomes 3: from 0 that is a change and notifies {3}, from 3 it is none and stays silent.
INSTANTIATE_TEST_SUITE_P(Values, DropdownValueTest,
                         ::testing::Values(ValueCase{"InRange", 4, 0, 3, 3, true},
                                           ValueCase{"SameIndex", 4, 2, 2, 2, false},
                                           ValueCase{"TooHighClampsToTheLast", 4, 0, 9, 3, true},
                                           ValueCase{"ClampedToTheCurrent", 4, 3, 9, 3, false},
                                           ValueCase{"NegativeClampsToTheFirst", 4, 2, -5, 0, true},
                                           ValueCase{"NoOptionsStaysZero", 0, 0, 3, 0, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(UiDropdownTest, OptionsReplaceAddAndClearKeepTheValueInRangeWithoutNotifying) {
  Dropdown* d = MakeDropdown({100, 1000, 400, 100}, {"1", "2", "3", "4"});
  d->SetValueWithoutNotify(3);
  EXPECT_EQ(d->SelectedText(), "4");
  // Index 3 does not exist among two options, so the value drops to 1 and the caption follows to
  // "b". The value has changed, yet no listener hears of it.
  d->SetOptions({"a", "b"});
  EXPECT_EQ(d->value(), 1) << "clamped to the new last option";
  EXPECT_EQ(d->captionText()->text(), "b");
  d->AddOptions({"c"});
  EXPECT_EQ(d->options(), (Labels{"a", "b", "c"}));
  EXPECT_EQ(d->value(), 1);
  d->ClearOptions();
  EXPECT_EQ(d->value(), 0);
  // The value is 0 both for a selected first option and for an empty dropdown; the missing text is
  // what tells them apart.
  EXPECT_EQ(d->SelectedText(), std::nullopt);
  EXPECT_EQ(d->captionText()->text(), "");
  EXPECT_TRUE(changes.empty());
}

TEST_F(UiDropdownTest, AClickOpensTheListAndAClickOnAnItemSelectsItAndClosesIt) {
  Dropdown* d = MakeDropdown({100, 1000, 400, 100}, {"1", "2", "3", "4"});
  Tap(Centre(d->gameObject()));
  ASSERT_TRUE(d->IsExpanded());
  EXPECT_EQ(ItemLabels(*d), (Labels{"1", "2", "3", "4"}));
  // Below the control, first option nearest to it, each as tall as the control.
  Rect first = d->ItemObject(0)->GetComponent<UiRect>()->ReferenceRect();
  Rect last = d->ItemObject(3)->GetComponent<UiRect>()->ReferenceRect();
  // The control's lower edge is at 1000 and item i starts at 1000 - 100 * (i + 1): item 0 at 900,
  // item 3 at 600.
  EXPECT_EQ(first, (Rect{100, 900, 400, 100}));
  EXPECT_EQ(last, (Rect{100, 600, 400, 100}));

  Tap(Centre(d->ItemObject(3)));
  EXPECT_FALSE(d->IsExpanded());
  EXPECT_EQ(d->value(), 3);
  EXPECT_EQ(d->captionText()->text(), "4");
  EXPECT_EQ(changes, (std::vector<int>{3}));
  EXPECT_EQ(FindFirstObjectByType<Canvas>(),
            d->gameObject()->transform()->parent()->gameObject()->GetComponent<Canvas>());
  // A count of one proves that closing left no second canvas behind, even if the search above
  // happens to find the right one first.
  EXPECT_EQ(FindObjectsByType<Canvas>().size(), 1u) << "the list is gone at the end of the frame";
}

TEST_F(UiDropdownTest, APressOutsideTheItemsClosesTheListAndReachesNothingBeneath) {
  Dropdown* d = MakeDropdown({100, 1000, 400, 100}, {"1", "2"});
  // Spans x 600 to 900, clear of the control and its items at x 100 to 500, so a tap on its centre
  // is outside the list.
  GameObject* other = Control("Other", {600, 100, 300, 300});
  int otherClicks = 0;
  other->AddComponent<Button>()->onClick.AddListener([&] { ++otherClicks; });
  Tap(Centre(d->gameObject()));
  ASSERT_TRUE(d->IsExpanded());
  // This tap is spent on closing the list. Only the next one, with the list gone, may reach the
  // button.
  Tap(Centre(other));
  EXPECT_FALSE(d->IsExpanded());
  EXPECT_EQ(otherClicks, 0);
  EXPECT_TRUE(changes.empty());
  Tap(Centre(other));
  EXPECT_EQ(otherClicks, 1) << "closed, the list covers nothing";
  // A second click on the control itself closes an open list too.
  Tap(Centre(d->gameObject()));
  // Must leave the list closed: if the press closed it and the release then counted as a click on
  // the control, the list would open again.
  Tap(Centre(d->gameObject()));
  EXPECT_FALSE(d->IsExpanded());
}

TEST_F(UiDropdownTest, NearTheBottomTheListOpensAboveAndShrinksToFit) {
  // Only 50 units are free below the control and three items need 300, so the list starts at the
  // control's upper edge, 150. Going up, the items lie at 150, 250 and 350.
  Dropdown* low = MakeDropdown({100, 50, 400, 100}, {"1", "2", "3"});
  low->Show();
  // Option 0 stays at the top, so the last option is the one next to the control.
  EXPECT_EQ(low->ItemObject(0)->GetComponent<UiRect>()->ReferenceRect(), (Rect{100, 350, 400, 100}));
  EXPECT_EQ(low->ItemObject(2)->GetComponent<UiRect>()->ReferenceRect(), (Rect{100, 150, 400, 100}));
  low->Hide();
  // 40 options of 100 do not fit in the 1770 units above: each gets 1770 / 40.
  Labels many;
  for (int i = 0; i < 40; ++i) many.push_back(std::to_string(i));
  low->SetOptions(many);
  low->Show();
  Rect top = low->ItemObject(0)->GetComponent<UiRect>()->ReferenceRect();
  Rect bottom = low->ItemObject(39)->GetComponent<UiRect>()->ReferenceRect();
  // The space runs from 150 to 1920, which is 1770 units, so an item is 44.25 high and the 40 of
  // them fill it exactly.
  EXPECT_FLOAT_EQ(top.height, 1770.0f / 40.0f);
  EXPECT_FLOAT_EQ(top.y + top.height, 1920.0f);
  EXPECT_FLOAT_EQ(bottom.y, 150.0f);
}

TEST_F(UiDropdownTest, DisablingOrDestroyingTheControlClosesItsList) {
  Dropdown* d = MakeDropdown({100, 1000, 400, 100}, {"1", "2"});
  d->Show();
  d->SetEnabled(false);
  EXPECT_FALSE(d->IsExpanded());
  Tap(Centre(d->gameObject()));
  EXPECT_FALSE(d->IsExpanded()) << "a disabled control does not open";
  d->SetEnabled(true);
  d->Show();
  // A Ref turns false once its object is destroyed, which a raw pointer could not show.
  Ref<GameObject> list(d->List());
  ASSERT_TRUE(list);
  Destroy(d->gameObject());
  // Destroy takes effect during the frame, so one has to run before the handle is checked.
  Frames(1);
  EXPECT_FALSE(list);
}

TEST_F(UiDropdownTest, ReadsItsOptionsValueAndCaptionFromData) {
  testsupport::TempDir assets;
  // An output stream does not create missing folders, so this one must exist before the file is
  // written.
  std::filesystem::create_directories(assets.Path() / "Scenes");
  // The stream is a temporary that closes at the end of the statement, so the scene is fully on
  // disk before the engine starts. The caption refers to component 21, which appears later in the
  // file than the reference to it.
  std::ofstream(assets.Path() / "Scenes" / "Dropdown.json") << R"({"objects": [
    {"id": 1, "name": "Canvas", "components": [{"type": "UiRect", "id": 2}, {"type": "Canvas", "id": 3}],
     "children": [
      {"id": 10, "name": "Levels", "components": [
        {"type": "UiRect", "id": 11},
        {"type": "Dropdown", "id": 12, "fields": {"options": ["1", "2", "3"], "value": 2, "captionText": {"ref": 21}}}],
       "children": [{"id": 20, "name": "Caption", "components": [{"type": "UiRect", "id": 22}, {"type": "Text", "id": 21}]}]}
    ]}]})";
  engine::EngineOptions options;
  options.assetsDir = assets.Path();
  options.buildScenes = {"Scenes/Dropdown.json"};
  MakeEngine(std::move(options));
  engine->Start();
  auto* d = FindFirstObjectByType<Dropdown>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->options(), (Labels{"1", "2", "3"}));
  // The stored value is an index from 0, so 2 selects the third option and the caption reads "3".
  EXPECT_EQ(d->value(), 2);
  EXPECT_EQ(d->captionText()->text(), "3");
}

}  // namespace
