#pragma once

namespace engine {
// Registers the user-interface components with the serializer ("Canvas", "CanvasGroup", "Text",
// "Image", "Button", "EventSystem", "UiRect", "PointerArea", "Dropdown"). Idempotent.
void RegisterUiTypes();
}  // namespace engine
