/*
 * Turns the boost counters of the Bowel tracks into a panel, a bar and a text. Update takes the
 * boost to show from Current and, when no time is left, hides the panel and stops there. No boost
 * time is kept here: it is derived anew from counters the tracks advance, while _shownTenths and
 * _shownReward only remember the label's last content.
 */
#include "game/digestion/BoostIndicator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/Find.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/digestion/Bowel.h"

BoostIndicator::Boost BoostIndicator::Current() {
  engine::FoundObjects<Bowel> tracks;
  return Current(tracks);
}

BoostIndicator::Boost BoostIndicator::Current(engine::FoundObjects<Bowel>& tracks) {
  Boost best;
  tracks.ForEach([&](Bowel* track) {
    if (!track->enabled()) return true;
    if (track->autoFastDigestionAccepted) {
      const float left = Bowel::kAutoFastDigestionSeconds - track->autoFastDigestionCounter;
      // A reward with 2 s left still replaces a tap boost with 5 s; between two rewards the longer
      // one wins.
      if (!best.reward || left > best.secondsLeft) best = {left, Bowel::kAutoFastDigestionSeconds, true};
    }
    // Skipped once a reward is found, so the order in which tracks are visited cannot change which
    // kind wins.
    if (track->isDigestionSpeedUp && !best.reward) {
      const float left = track->digestionSpeedTimer - track->digestionSpeedTimerCounter;
      if (left > best.secondsLeft) best = {left, track->digestionSpeedTimer, false};
    }
    return true;
  });
  best.secondsLeft = std::max(0.0f, best.secondsLeft);
  return best;
}

void BoostIndicator::Update() {
  const Boost boost = Current(_tracks);
  const bool running = boost.secondsLeft > 0;
  if (engine::GameObject* shown = panel.Get(); shown && shown->activeSelf() != running)
    shown->SetActive(running);
  if (!running) {
    // No running boost yields -1, so the next one writes its label even if it starts at the tenth
    // shown last.
    _shownTenths = -1;
    return;
  }
  if (engine::Image* fill = bar.Get())
    fill->SetFillAmount(boost.duration > 0 ? boost.secondsLeft / boost.duration : 0.0f);
  // Rounded up, so the label reaches 0.0 only when the boost is over.
  const auto tenths = static_cast<int>(std::ceil(boost.secondsLeft * 10.0f - 1e-4f));
  engine::Text* text = label.Get();
  // With 1.23 s left tenths is 13, and the text stays untouched until 1.2 s makes it 12.
  if (!text || (tenths == _shownTenths && boost.reward == _shownReward)) return;
  _shownTenths = tenths;
  _shownReward = boost.reward;
  const std::string& format = boost.reward ? rewardFormat : tapFormat;
  try {
    text->SetText(fmt::vformat(format, fmt::make_format_args(static_cast<float>(tenths) / 10.0f)));
  } catch (const fmt::format_error& error) {
    // One flag serves both formats: after the first failure, neither is logged again.
    if (!_formatReported) {
      _formatReported = true;
      engine::Log::ErrorF("BoostIndicator '{}': format \"{}\" cannot show the seconds left ({})",
                          gameObject()->Name(), format, error.what());
    }
    text->SetText(fmt::format("{:.1f} s", static_cast<float>(tenths) / 10.0f));
  }
}

void BoostIndicator::DescribeFields(engine::Fields<BoostIndicator>& f) {
  f.Add("panel", &BoostIndicator::panel)
      .Add("label", &BoostIndicator::label)
      .Add("bar", &BoostIndicator::bar)
      .Add("tapFormat", &BoostIndicator::tapFormat)
      .Add("rewardFormat", &BoostIndicator::rewardFormat);
}
