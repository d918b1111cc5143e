#pragma once
// A drop-down list: a control that shows the selected option and, when clicked, opens the list of
// every option over the rest of the interface. A click on an option selects it and closes the
// list; a click anywhere else only closes it.
//
// The control is a pointer area on its object's UiRect (a click is a press and a release over the
// control with the mouse's primary button or a finger); `captionText`, when set, shows the
// selected option's text. The open list is an object of its own, "Dropdown List", at the top of
// the control's scene with a Canvas sorted above every other (kListSortingOrder): a full-screen
// blocker that closes the list, and under it one item per option (an Image, a Button, a Text)
// in option order, below the control, or above it when there is more room there, each as tall as
// the control (less when that many do not fit). The list goes when it closes, and when the
// control is disabled or destroyed.
//
// `value` is the index of the selected option: 0..count-1, and 0 while there are no options.
// onValueChanged runs with the new index whenever value changes through SetValue or a click on an
// item; SetValueWithoutNotify and changes of the options never run it. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/data/FieldsFwd.h"
#include "engine/math/Vector.h"
#include "engine/signal/CallbackList.h"
#include "engine/ui/PointerArea.h"

namespace engine {

class GameObject;
class Text;

class Dropdown : public PointerArea {
 public:
  static constexpr int kListSortingOrder = 30000;

  BasicCallbackList<int> onValueChanged;

  [[nodiscard]] const std::vector<std::string>& options() const { return _options; }
  // Replaces the options; value is kept when it is still an index, else clamped.
  void SetOptions(std::vector<std::string> options);
  void AddOptions(const std::vector<std::string>& options);
  // No options; value 0.
  void ClearOptions();

  [[nodiscard]] int value() const { return _value; }
  // Clamped to the options; notifies when the clamped index differs from the current one.
  void SetValue(int index);
  void SetValueWithoutNotify(int index);
  // The selected option's text; none while there are no options.
  [[nodiscard]] std::optional<std::string> SelectedText() const;

  [[nodiscard]] Text* captionText() const { return _captionText.Get(); }
  void SetCaptionText(Text* text);
  // Writes the selected option's text (empty without options) into captionText.
  void RefreshShownValue();

  void Show();
  void Hide();
  [[nodiscard]] bool IsExpanded() const { return static_cast<bool>(_list); }
  // The open list's object (its items are the children of its "Items" child); null when closed.
  [[nodiscard]] GameObject* List() const { return _list.Get(); }
  // The item object of option `index` in the open list; null when closed or out of range.
  [[nodiscard]] GameObject* ItemObject(int index) const;

  // Colours and size of the list's items; itemFontSize 0 takes the caption's size (or 40).
  Color itemColor{0.93f, 0.93f, 0.93f, 1.0f};
  Color selectedItemColor{0.75f, 0.85f, 1.0f, 1.0f};
  Color itemTextColor = Color::Black();
  int itemFontSize = 0;

  void OnPointerUp(const PointerEventData& eventData) override;
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void DescribeFields(Fields<Dropdown>& f);

 private:
  [[nodiscard]] int Clamp(int index) const;
  void OnItemClicked(int index);

  std::vector<std::string> _options;
  int _value = 0;
  Ref<Text> _captionText;
  Ref<GameObject> _list;
  std::vector<Ref<GameObject>> _items;
};

}  // namespace engine
