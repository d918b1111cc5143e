#pragma once
// A named clip of key-framed curves, for LegacyAnimation.
//
// Each curve animates one property, named by `property`: "localPosition" and "localScale" take
// three-part values; any other name is a float channel bound in code (LegacyAnimation::BindFloat)
// and reads the first part. Values are interpolated linearly between keys and held before the first
// and after the last key. A key's value is stored as a number or as [x, y, z].
#include <string>
#include <vector>

#include "engine/data/EnumValueCount.h"
#include "engine/data/FieldsFwd.h"
#include "engine/math/Vector.h"

namespace engine {

enum class AnimationWrapMode {
  Once = 0,          // plays to the end, holds the last frame and stops
  Loop = 1,          // starts over at the end
  PingPong = 2,      // runs back and forth
  ClampForever = 3,  // holds the last frame and keeps playing
};

struct AnimationKey {
  float time = 0;
  Vector3 value;
};

struct AnimationCurve {
  std::string property;
  std::vector<AnimationKey> keys;  // ascending time (sorted when the clip is first played)

  [[nodiscard]] Vector3 Evaluate(float time) const;
  [[nodiscard]] float EndTime() const { return keys.empty() ? 0.0f : keys.back().time; }
  static void DescribeFields(Fields<AnimationCurve>& f);
};

struct AnimationClip {
  std::string name;
  float length = 0;  // seconds; 0 or less means the time of the last key of any curve
  AnimationWrapMode wrapMode = AnimationWrapMode::Once;
  std::vector<AnimationCurve> curves;

  [[nodiscard]] float Duration() const;
  // Puts the keys of every curve in time order.
  void SortKeys();
  // Clip time for `elapsed` seconds of play under the wrap mode.
  [[nodiscard]] float WrapTime(double elapsed) const;
  static void DescribeFields(Fields<AnimationClip>& f);
};

}  // namespace engine

template <>
struct engine::EnumValueCount<engine::AnimationWrapMode> : std::integral_constant<int, 4> {};
