#pragma once
// A curve of keys with tangents, as animation tools draw them: a float of time (or progress) in,
// a float out. Between two keys the curve is the cubic Hermite spline through them with the left
// key's out-tangent and the right key's in-tangent (slopes in value per unit of time); before the
// first key and after the last it holds their values. An empty curve is 0 everywhere.
//
// Stored as {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 1}, ...]}; keys are kept
// in time order (sorted when set), and two keys at the same time make a step.
#include <vector>

#include "engine/data/FieldsFwd.h"
#include "engine/tween/Ease.h"

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  bool operator==(const Keyframe&) const = default;
  static void DescribeFields(Fields<Keyframe>& f);
};

class KeyframeCurve {
 public:
  KeyframeCurve() = default;
  explicit KeyframeCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

  // 0 -> 0 and 1 -> 1 in a straight line (tangents 1).
  [[nodiscard]] static KeyframeCurve Linear();
  // 0 -> 0 and 1 -> 1, flat at both ends.
  [[nodiscard]] static KeyframeCurve EaseInOut();

  [[nodiscard]] const std::vector<Keyframe>& Keys() const { return _keys; }
  void SetKeys(std::vector<Keyframe> keys);

  [[nodiscard]] float Evaluate(float time) const;
  // The curve as a tween's custom ease (a copy: later changes to this curve do not reach it).
  [[nodiscard]] EaseCurve AsEase() const;

  bool operator==(const KeyframeCurve&) const = default;
  static void DescribeFields(Fields<KeyframeCurve>& f);

 private:
  std::vector<Keyframe> _keys;
};

}  // namespace engine
