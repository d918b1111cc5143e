/*
 * Swings a Vector3 property around its origin, adding PunchOffset on each step and writing the
 * bare origin at the end and on rewind.
 */
#include "engine/tween/PunchTween.h"

#include "engine/tween/PunchCurve.h"

namespace engine {

bool PunchTween::ChangeValue(bool start, Vector3 value) {
  if (start) {
    origin = value;
    startValueSet = true;
  } else {
    punch = value;
  }
  return true;
}

void PunchTween::Startup() {
  if (!startValueSet) origin = getter();
  if (speedBased && !IsNested()) {
    const float speed = duration;
    // The punch's length counts as the distance: length 6 at speed 3 lasts 2 seconds.
    duration = speed > 0 ? punch.Magnitude() / speed : 0;
  }
}

void PunchTween::ApplyAt(float position, bool atEnd) {
  if (atEnd) {
    setter(origin);  // exactly, not origin plus a rounding residue
    return;
  }
  setter(origin + PunchOffset(punch, EasedFraction(position), vibrato, elasticity));
}

void PunchTween::RewindContent() {
  setter(origin);
}

void PunchTween::ResetForPool() {
  getter = nullptr;
  setter = nullptr;
  origin = punch = Vector3::Zero();
  vibrato = 10;
  elasticity = 1;
  Tween::ResetForPool();
}

}  // namespace engine
