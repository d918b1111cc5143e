#pragma once
// What the two fake full-screen ads share: the countdown step they can use, the text of the
// seconds left, and showing their screen object.
#include <string_view>

#include "engine/core/MonoBehaviour.h"

namespace engine {
class Text;
}

namespace fake_ad {

// `resolution` when it is a positive number; otherwise 1, with an error naming the screen (a step
// of 0 or less would never end the countdown, and the request would never be answered).
float CountdownStep(float resolution, std::string_view screenType, const engine::MonoBehaviour& screen);
// The seconds left as general decimal text: 3 as "3", 2.5 as "2.5".
void ShowSecondsLeft(engine::Text* label, float remaining);
// Activates the screen's object, which then holds the engine's pointer capture until it is hidden;
// false, with an error line, when it stays inactive in the hierarchy (a parent is inactive), and
// then the object is deactivated again.
bool ShowScreen(std::string_view screenType, engine::MonoBehaviour& screen);

}  // namespace fake_ad
