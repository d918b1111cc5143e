/*
 * Describes the label's stored properties through its public getters and setters, so a stored font
 * size below 1 is raised to 1 just as one set from code is.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/data/TypeRegistry.h"

namespace engine {

// The 9 matches the number of TextAlignment values, 0 to 8. UiDrawer splits the value by 3 into
// row and column, so the numbering has to keep that order.
ENGINE_UI_DEFINE_ENUM_SERDE(TextAlignment, 9)

void Text::SetFontSize(int size) {
  _fontSize = std::max(size, 1);
}

void Text::DescribeFields(Fields<Text>& f) {
  f.Property<std::string>(
       "text", [](const Text& t) { return t.text(); },
       [](Text& t, std::string v) { t.SetText(std::move(v)); })
      .Property<int>(
          "fontSize", [](const Text& t) { return t.fontSize(); }, [](Text& t, int v) { t.SetFontSize(v); })
      .Property<Color>(
          "color", [](const Text& t) { return t.color(); }, [](Text& t, Color v) { t.SetColor(v); })
      .Property<TextAlignment>(
          "alignment", [](const Text& t) { return t.alignment(); },
          [](Text& t, TextAlignment v) { t.SetAlignment(v); })
      .Property<std::string>(
          "font", [](const Text& t) { return t.font(); },
          [](Text& t, std::string v) { t.SetFont(std::move(v)); })
      .Property<bool>(
          "raycastTarget", [](const Text& t) { return t.raycastTarget(); },
          [](Text& t, bool v) { t.SetRaycastTarget(v); });
}

}  // namespace engine
