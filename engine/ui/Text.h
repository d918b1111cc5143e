#pragma once
// A text label drawn in its object's UiRect.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/data/FieldsFwd.h"
#include "engine/math/Vector.h"
#include "engine/ui/UiEnumSerde.h"

namespace engine {

// Where the text sits in its rectangle; stored as these integers.
enum class TextAlignment {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};
ENGINE_UI_DECLARE_ENUM_SERDE(TextAlignment)

class Text : public MonoBehaviour {
 public:
  static constexpr int kDefaultFontSize = 14;

  [[nodiscard]] const std::string& text() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }
  // In reference units; sizes below 1 become 1.
  [[nodiscard]] int fontSize() const { return _fontSize; }
  void SetFontSize(int size);
  [[nodiscard]] Color color() const { return _color; }
  void SetColor(Color color) { _color = color; }
  [[nodiscard]] TextAlignment alignment() const { return _alignment; }
  void SetAlignment(TextAlignment alignment) { _alignment = alignment; }
  // The font's resource name; empty for the default font.
  [[nodiscard]] const std::string& font() const { return _font; }
  void SetFont(std::string font) { _font = std::move(font); }
  // Whether the label covers what lies beneath it for pointers. Off by default: labels over a
  // button let its clicks through anyway, and free labels rarely mean to swallow taps.
  [[nodiscard]] bool raycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool value) { _raycastTarget = value; }

  static void DescribeFields(Fields<Text>& f);

 private:
  std::string _text;
  int _fontSize = kDefaultFontSize;
  Color _color = Color::Black();
  TextAlignment _alignment = TextAlignment::UpperLeft;
  std::string _font;
  bool _raycastTarget = false;
};

}  // namespace engine
