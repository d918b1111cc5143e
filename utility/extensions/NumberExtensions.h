#pragma once
// Arithmetic on numbers and ranges, and layer-mask tests. Part of the Extensions collection.
namespace Vantro::Keldra::Common::Utility::Extensions {

// num modulo mod, in [0, |mod|) whatever the signs: ModuloNonNegative(-1, 5) is 4,
// ModuloNonNegative(7, -3) is 1. Worked out in 64 bits, so every int pair is defined (the smallest
// int included). A mod of 0 raises KeldraCommonException ("mod is out of range with a value of 0",
// with details) carrying an ArgumentOutOfRangeError.
[[nodiscard]] int ModuloNonNegative(int num, int mod);
// The same for floats (ModuloNonNegative(-7.5, 5) is 2.5): the remainder exactly, moved into
// [0, |mod|) when negative, so no sum can overflow. NaN or infinite operands give NaN.
[[nodiscard]] float ModuloNonNegative(float num, float mod);

// `value` moved towards zero by `delta`, which counts as 0 when negative (or NaN) and never takes
// the value past zero; a result that is approximately zero becomes exactly 0.
[[nodiscard]] float MoveTowardsZero(float value, float delta);
// `value` moved towards `target` by at most `delta`: MoveTowardsZero(value - target, delta) + target.
[[nodiscard]] float MoveTowards(float value, float target, float delta);

// `value` mapped linearly from [curMin, curMax] onto [newMin, newMax], unclamped.
[[nodiscard]] float ConvertRange(float value, float curMin, float curMax, float newMin, float newMax);
// (newMax - newMin) * value + newMin.
[[nodiscard]] float ConvertRangeFrom01(float value, float newMin, float newMax);
// (value - curMin) / (curMax - curMin), unclamped; NormalizeRange is the same.
[[nodiscard]] float ConvertRangeTo01(float value, float curMin, float curMax);
[[nodiscard]] float NormalizeRange(float value, float curMin, float curMax);

// Bit `rawLayer` (its low five bits) of the mask is set.
[[nodiscard]] bool ContainsLayerRaw(int layerMask, int rawLayer);
// Every bit of `shiftedLayer` is set in the mask (true for 0).
[[nodiscard]] bool ContainsLayerShifted(int layerMask, int shiftedLayer);

}  // namespace Vantro::Keldra::Common::Utility::Extensions
