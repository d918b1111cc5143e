#pragma once
// A punch: vibrates a Vector3 around the value it had at start-up and returns exactly to it.
// Start value = the origin (read from the getter unless ChangeStartValue set it); end value = the
// punch vector. The offset follows PunchOffset (PunchCurve.h) over the eased progress; punches are
// created with Ease::Linear so the vibration keeps its rhythm.
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class PunchTween final : public Tween {
 public:
  static constexpr TweenKind kKind = TweenKind::Punch;
  PunchTween() : Tween(kKind) {}

  std::function<Vector3()> getter;
  std::function<void(Vector3)> setter;
  Vector3 origin;
  Vector3 punch;
  int vibrato = 10;
  float elasticity = 1;

  bool ChangeValue(bool start, Vector3 value) override;

 protected:
  void Startup() override;
  void ApplyAt(float position, bool atEnd) override;
  void RewindContent() override;
  void ResetForPool() override;
};

}  // namespace engine
