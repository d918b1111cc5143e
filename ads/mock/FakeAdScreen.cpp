/*
 * Holds the steps both fake ad screens go through when displayed: ShowScreen decides whether the
 * ad can appear, then CountdownStep picks a usable step and ShowSecondsLeft writes each value.
 */
#include "ads/mock/FakeAdScreen.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"

namespace fake_ad {

float CountdownStep(float resolution, std::string_view screenType, const engine::MonoBehaviour& screen) {
  // The finite test also turns away infinity, a wait that would never be over.
  if (std::isfinite(resolution) && resolution > 0) return resolution;
  engine::Log::Error(fmt::format("{}: '{}' has a fakeTimeResolution of {}; counting down in steps of 1 s.",
                                 screenType, screen.gameObject()->Name(), resolution));
  return 1;
}

void ShowSecondsLeft(engine::Text* label, float remaining) {
  if (label) label->SetText(fmt::format("{}", remaining));
}

bool ShowScreen(std::string_view screenType, engine::MonoBehaviour& screen) {
  engine::GameObject* object = screen.gameObject();
  object->SetActive(true);
  if (object->activeInHierarchy()) {
    // Game code that polls the pointer sees no tap on the fake ad; hiding the screen lets go.
    engine::Input::CapturePointer(object);
    return true;
  }
  // Left active, the object would appear by itself once its parent is activated, and
  // FakeRewardedAd::IsShowing, which reads activeSelf, would report an ad.
  object->SetActive(false);
  engine::Log::Error(fmt::format("{}: the screen '{}' cannot be shown because a parent of it is inactive.",
                                 screenType, object->Name()));
  return false;
}

}  // namespace fake_ad
