/*
 * Keeps a list of options with a selected index, and builds the open list out of ordinary objects,
 * images, buttons and texts. A pointer release over the control toggles between Show and Hide; the
 * buttons made by Show lead back to Hide or OnItemClicked. The _list reference alone tells whether
 * the list is open, and _items runs parallel to the options it was built from. Changes to the
 * options or the value end in RefreshShownValue, which keeps the caption in step.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/data/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScaler.h"

namespace engine {
namespace {

constexpr int kFallbackFontSize = 40;

GameObject* Child(GameObject* parent, std::string name) {
  GameObject* child = GameObject::Create(std::move(name), parent->scene());
  child->transform()->SetParent(parent->transform(), false);
  return child;
}

// The anchors span the whole parent and no size is added, so the rectangle matches the parent's.
UiRect* Stretch(GameObject* object) {
  auto* rect = object->AddComponent<UiRect>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->sizeDelta = {0, 0};
  return rect;
}

// Pinned to the bottom-left corner of the reference area: `area` is where it goes.
void Place(GameObject* object, const Rect& area) {
  auto* rect = object->AddComponent<UiRect>();
  rect->anchorMin = rect->anchorMax = {0, 0};
  rect->pivot = {0, 0};
  rect->anchoredPosition = {area.x, area.y};
  rect->sizeDelta = {area.width, area.height};
}

}  // namespace

void Dropdown::DescribeFields(Fields<Dropdown>& f) {
  // The value setter clamps against the options present at that moment, so options have to be
  // applied first: with none, an index of 3 would become 0. It also leaves onValueChanged silent.
  f.Property<std::vector<std::string>>(
       "options", [](const Dropdown& d) { return d.options(); },
       [](Dropdown& d, std::vector<std::string> v) { d.SetOptions(std::move(v)); })
      .Property<int>(
          "value", [](const Dropdown& d) { return d.value(); },
          [](Dropdown& d, int v) { d.SetValueWithoutNotify(v); })
      .Add("captionText", &Dropdown::_captionText)
      .Add("itemColor", &Dropdown::itemColor)
      .Add("selectedItemColor", &Dropdown::selectedItemColor)
      .Add("itemTextColor", &Dropdown::itemTextColor)
      .Add("itemFontSize", &Dropdown::itemFontSize)
      .Add("onValueChanged", &Dropdown::onValueChanged);
}

// With three options, 7 becomes 2 and -1 becomes 0. The empty case is separate because std::clamp
// must not get an upper bound of -1.
int Dropdown::Clamp(int index) const {
  if (_options.empty()) return 0;
  return std::clamp(index, 0, static_cast<int>(_options.size()) - 1);
}

void Dropdown::SetOptions(std::vector<std::string> options) {
  _options = std::move(options);
  // A value of 4 becomes 2 when only three options remain.
  _value = Clamp(_value);
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
  _options.insert(_options.end(), options.begin(), options.end());
  _value = Clamp(_value);
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  _options.clear();
  _value = 0;
  RefreshShownValue();
}

void Dropdown::SetValue(int index) {
  int clamped = Clamp(index);
  // Compares the clamped index, so asking for 9 while the last of three options is selected
  // notifies nobody.
  if (clamped == _value) return;
  _value = clamped;
  RefreshShownValue();
  // Runs last, so listeners already see the new value and caption.
  onValueChanged.Invoke(_value);
}

void Dropdown::SetValueWithoutNotify(int index) {
  _value = Clamp(index);
  RefreshShownValue();
}

std::optional<std::string> Dropdown::SelectedText() const {
  if (_options.empty()) return std::nullopt;
  return _options[static_cast<size_t>(_value)];
}

void Dropdown::SetCaptionText(Text* text) {
  _captionText = Ref<Text>(text);
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  if (Text* caption = _captionText.Get()) caption->SetText(SelectedText().value_or(""));
}

void Dropdown::Awake() {
  RefreshShownValue();
}

void Dropdown::OnPointerUp(const PointerEventData& eventData) {
  // The base class sees every release, including those that are ignored below.
  PointerArea::OnPointerUp(eventData);
  const bool clicks = eventData.pointerId == 0 || Input::IsTouchPointerId(eventData.pointerId);
  if (!clicks || !IsInteractable()) return;
  auto* rect = GetComponent<UiRect>();
  // The rectangle is in reference units and the pointer in screen units, hence the conversion. A
  // release outside the control, or a control without a UiRect, does nothing.
  if (!rect || !rect->ReferenceRect().Contains(UiScaler::FromScreen().ScreenToReference(eventData.position)))
    return;
  if (IsExpanded())
    Hide();
  else
    Show();
}

void Dropdown::Show() {
  // At most one list is open per control; a second call leaves the first in place.
  if (IsExpanded() || !gameObject()) return;
  auto* rect = GetComponent<UiRect>();
  const Rect control = rect ? rect->ReferenceRect() : Rect{0, 0, 300, 80};

  GameObject* list = GameObject::Create("Dropdown List", gameObject()->scene());
  list->AddComponent<UiRect>();
  list->AddComponent<Canvas>()->SetSortingOrder(kListSortingOrder);
  _list = Ref<GameObject>(list);

  // Beneath the items: any press outside them closes the list and reaches nothing else.
  GameObject* blocker = Child(list, "Blocker");
  Stretch(blocker);
  auto* shade = blocker->AddComponent<Image>();
  shade->SetColor(Color::Clear());
  auto* close = blocker->AddComponent<Button>();
  // The button tints the Image on its own object, so its normal colour has to be clear too.
  close->SetNormalColor(Color::Clear());
  // The list is a separate object, so the listener holds a Ref instead of a bare pointer and does
  // nothing once the control is gone.
  close->onClick.AddListener(std::function<void()>([self = Ref<Dropdown>(this)] {
    if (Dropdown* d = self.Get()) d->Hide();
  }));

  // Below the control, or above it when there is more room there; squeezed when even that is short.
  const Rect area = UiScaler::ReferenceArea();
  // Here y grows upwards, so the room below is the distance from the area's lower edge to the
  // control's.
  const float below = control.y - area.y;
  const float above = area.y + area.height - (control.y + control.height);
  // On a tie the list opens downwards.
  const bool down = below >= above;
  const size_t count = _options.size();
  float itemHeight = std::max(control.height, 1.0f);
  // With a control 80 high, ten options and 500 units of room, the items shrink to 50 each. The
  // count check avoids a division by zero, and the floor of 1 keeps the height positive when there
  // is no room.
  if (count > 0) itemHeight = std::min(itemHeight, std::max(down ? below : above, 1.0f) / count);
  const float listHeight = itemHeight * static_cast<float>(count);
  GameObject* items = Child(list, "Items");
  // Place takes the bottom-left corner, so a list opening downwards starts its own height below
  // the control: 500 high under a control at y 600, it starts at 100.
  Place(items,
        {control.x, down ? control.y - listHeight : control.y + control.height, control.width, listHeight});

  const int fontSize =
      itemFontSize > 0 ? itemFontSize : (_captionText ? _captionText->fontSize() : kFallbackFontSize);
  _items.clear();
  for (size_t i = 0; i < count; ++i) {
    GameObject* item = Child(items, "Item " + std::to_string(i) + ": " + _options[i]);
    auto* itemRect = item->AddComponent<UiRect>();
    // Each item hangs from the top edge of "Items" at full width. At a height of 50, item 2 sits
    // at -100, so option 0 is on top in either direction.
    itemRect->anchorMin = {0, 1};
    itemRect->anchorMax = {1, 1};
    itemRect->pivot = {0.5f, 1};
    itemRect->anchoredPosition = {0, -itemHeight * static_cast<float>(i)};
    itemRect->sizeDelta = {0, itemHeight};
    item->AddComponent<Image>()->SetColor(static_cast<int>(i) == _value ? selectedItemColor : itemColor);
    auto* button = item->AddComponent<Button>();
    // Captured by value, so each listener keeps the index of its own option.
    const int index = static_cast<int>(i);
    button->onClick.AddListener(std::function<void()>([self = Ref<Dropdown>(this), index] {
      if (Dropdown* d = self.Get()) d->OnItemClicked(index);
    }));
    GameObject* label = Child(item, "Label");
    Stretch(label);
    auto* text = label->AddComponent<Text>();
    text->SetText(_options[i]);
    text->SetFontSize(fontSize);
    text->SetColor(itemTextColor);
    text->SetAlignment(TextAlignment::MiddleCenter);
    // Appended in option order, which lets ItemObject use the option index directly.
    _items.emplace_back(item);
  }
}

void Dropdown::Hide() {
  if (GameObject* list = _list.Get()) Destroy(list);
  // Clearing the references here makes IsExpanded false at once, whenever the object itself goes.
  // Calling Hide on a closed list is harmless.
  _list.Reset();
  _items.clear();
}

GameObject* Dropdown::ItemObject(int index) const {
  if (!IsExpanded() || index < 0 || static_cast<size_t>(index) >= _items.size()) return nullptr;
  return _items[static_cast<size_t>(index)].Get();
}

void Dropdown::OnItemClicked(int index) {
  // Closes first, so that a listener of onValueChanged finds the list closed and may open it
  // again. Clicking the option already selected only closes the list.
  Hide();
  SetValue(index);
}

void Dropdown::OnDisable() {
  // The list is not a child of the control, so it would stay open if it were not closed here.
  Hide();
}

void Dropdown::OnDestroy() {
  Hide();
}

}  // namespace engine
