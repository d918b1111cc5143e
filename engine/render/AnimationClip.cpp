/*
 * Reads, writes and samples key-framed curves. Keys come in through the Serde below in any time
 * order, so SortKeys has to run before Evaluate or Duration can be relied on: both take the last
 * key as the latest. WrapTime folds elapsed play time into the clip's duration, giving a time that
 * suits Evaluate.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/data/TypeRegistry.h"

namespace engine {

// {"time": seconds, "value": number or [x, y, z]}; a number fills all three parts. Only the clip's
// curves store keys, so the form lives here.
template <>
struct Serde<AnimationKey> {
  static void Read(const Json& j, AnimationKey& key, ReadContext& c) {
    if (!j.is_object()) c.Fail("expected a key {\"time\": seconds, \"value\": number or [x, y, z]}");
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "time" && it.key() != "value") {
        ReadContext::Scope s(c, it.key());
        c.Fail(fmt::format("unknown field '{}' of an animation key", it.key()));
      }
    if (!j.contains("time") || !j.contains("value")) c.Fail("an animation key needs \"time\" and \"value\"");
    {
      ReadContext::Scope s(c, "time");
      Serde<float>::Read(j["time"], key.time, c);
      if (key.time < 0) c.Fail("a key's time cannot be negative");
    }
    ReadContext::Scope s(c, "value");
    const Json& value = j["value"];
    if (value.is_number()) {
      float v = 0;
      Serde<float>::Read(value, v, c);
      key.value = {v, v, v};
      return;
    }
    Serde<Vector3>::Read(value, key.value, c);
    if (!std::isfinite(key.value.x) || !std::isfinite(key.value.y) || !std::isfinite(key.value.z))
      c.Fail("expected finite numbers");
  }
  // Writes the value in Vector3's form even if it was read as a single number.
  static Json Write(const AnimationKey& key, WriteContext& w) {
    return Json{{"time", key.time}, {"value", Serde<Vector3>::Write(key.value, w)}};
  }
};

Vector3 AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Finds the first key later than `time`. With sorted keys, the two returns above ensure that it
  // has a key before it and is not the end. For keys at 0, 1 and 3 and time 2, a is at 1, b at 3
  // and the weight is 0.5.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimationKey& k) { return t < k.time; });
  const AnimationKey& b = *next;
  const AnimationKey& a = *(next - 1);
  float span = b.time - a.time;
  return span > 0 ? Vector3::Lerp(a.value, b.value, (time - a.time) / span) : b.value;
}

// A positive `length` wins even when keys lie beyond it. A clip with neither length nor keys lasts
// 0 seconds.
float AnimationClip::Duration() const {
  if (length > 0) return length;
  float end = 0;
  for (const AnimationCurve& curve : curves) end = std::max(end, curve.EndTime());
  return end;
}

// std::sort may reorder keys of equal time, so curves already in order are left untouched and
// repeated calls change nothing.
void AnimationClip::SortKeys() {
  for (AnimationCurve& curve : curves)
    if (!std::is_sorted(curve.keys.begin(), curve.keys.end(),
                        [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; }))
      std::sort(curve.keys.begin(), curve.keys.end(),
                [](const AnimationKey& a, const AnimationKey& b) { return a.time < b.time; });
}

float AnimationClip::WrapTime(double elapsed) const {
  const double d = Duration();
  // Written as negations so that NaN also ends up here; a zero duration must not reach fmod, which
  // would return NaN.
  if (!(d > 0) || !(elapsed > 0)) return 0;
  switch (wrapMode) {
    case AnimationWrapMode::Loop:
      return static_cast<float>(std::fmod(elapsed, d));
    case AnimationWrapMode::PingPong: {
      // One cycle is there and back. With d = 2, elapsed 3 gives m = 3 and clip time 1 on the way
      // back; elapsed 5 gives m = 1, forwards again.
      double m = std::fmod(elapsed, 2 * d);
      return static_cast<float>(m <= d ? m : 2 * d - m);
    }
    // Both modes hold the end time here; nothing in this result tells them apart.
    case AnimationWrapMode::Once:
    case AnimationWrapMode::ClampForever:
      break;
  }
  return static_cast<float>(std::min(elapsed, d));
}

void AnimationCurve::DescribeFields(Fields<AnimationCurve>& f) {
  f.Add("property", &AnimationCurve::property).Add("keys", &AnimationCurve::keys);
}

void AnimationClip::DescribeFields(Fields<AnimationClip>& f) {
  f.Add("name", &AnimationClip::name)
      .Add("length", &AnimationClip::length)
      .Add("wrapMode", &AnimationClip::wrapMode)
      .Add("curves", &AnimationClip::curves);
}

}  // namespace engine
