/*
 * Evaluates time-sorted keys as cubic Hermite segments, and describes keys and curves to the field
 * registry. Keys are replaced through SetKeys, whose sort the binary search in Evaluate relies on;
 * the "keys" property takes the same route.
 */
#include "engine/tween/KeyframeCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/data/TypeRegistry.h"

namespace engine {

void Keyframe::DescribeFields(Fields<Keyframe>& f) {
  f.Add("time", &Keyframe::time)
      .Add("value", &Keyframe::value)
      .Add("inTangent", &Keyframe::inTangent)
      .Add("outTangent", &Keyframe::outTangent);
}

void KeyframeCurve::DescribeFields(Fields<KeyframeCurve>& f) {
  f.Property<std::vector<Keyframe>>(
      "keys", [](const KeyframeCurve& c) { return c.Keys(); },
      [](KeyframeCurve& c, std::vector<Keyframe> keys) { c.SetKeys(std::move(keys)); });
}

KeyframeCurve KeyframeCurve::Linear() {
  return KeyframeCurve({{0, 0, 1, 1}, {1, 1, 1, 1}});
}

KeyframeCurve KeyframeCurve::EaseInOut() {
  return KeyframeCurve({{0, 0, 0, 0}, {1, 1, 0, 0}});
}

void KeyframeCurve::SetKeys(std::vector<Keyframe> keys) {
  // Stable, so keys sharing a time keep the caller's order, which decides the values before and
  // after a step.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  _keys = std::move(keys);
}

float KeyframeCurve::Evaluate(float time) const {
  if (_keys.empty()) return 0;
  // NaN must leave here: it compares false with every key, so the search below would return end(),
  // which cannot be dereferenced.
  if (std::isnan(time) || time <= _keys.front().time) return _keys.front().value;
  if (time >= _keys.back().time) return _keys.back().value;
  // The first key after `time`; the one before it starts the segment.
  auto right = std::upper_bound(_keys.begin(), _keys.end(), time,
                                [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *right;
  const Keyframe& a = *(right - 1);
  const float span = b.time - a.time;
  if (!(span > 0)) return b.value;
  const float s = (time - a.time) / span, s2 = s * s, s3 = s2 * s;
  // For EaseInOut at 0.25, h01 is 0.15625, and with flat tangents that is the result.
  const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  // Multiplying by span turns slopes per unit of time into slopes per unit of s.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

EaseCurve KeyframeCurve::AsEase() const {
  return [curve = *this](float t) { return curve.Evaluate(t); };
}

}  // namespace engine
