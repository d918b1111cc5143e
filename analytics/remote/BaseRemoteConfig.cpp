/*
 * Reads typed settings from the remote configuration. The boolean, integer and float kinds each
 * pass a converter to ValueOr, which tries the service's value, then the registered default, then
 * the empty value's reading, and last T{}. A converter reports failure with nullopt and logs
 * nothing itself. Strings skip this path because they need no conversion.
 */
#include "analytics/remote/BaseRemoteConfig.h"

#include <cfloat>
#include <cmath>

#include "engine/data/TypeRegistry.h"
#include "engine/log/Log.h"
#include "sdk/Services.h"

namespace WaveloSDK {
namespace {

std::optional<bool> ToBool(const sdk::ConfigValue& v) {
  return v.BooleanValue();
}

std::optional<int32_t> ToInt(const sdk::ConfigValue& v) {
  const std::optional<double> number = v.DoubleValue();
  // NaN must be refused here: both range comparisons below are false for it, so it would reach the
  // cast, which is undefined for NaN.
  if (!number || std::isnan(*number)) return std::nullopt;
  // The default rounding mode rounds to the nearest, halves to the even neighbour.
  const double rounded = std::nearbyint(*number);
  // Checked after rounding, in double, which holds both limits exactly. 2147483647.4 rounds down
  // to the maximum and is accepted; 2147483647.5 rounds to 2147483648 and is refused.
  if (rounded < static_cast<double>(INT32_MIN) || rounded > static_cast<double>(INT32_MAX))
    return std::nullopt;
  return static_cast<int32_t>(rounded);
}

std::optional<float> ToFloat(const sdk::ConfigValue& v) {
  const std::optional<double> number = v.DoubleValue();
  // The size is tested before the cast because a double outside the float range, such as 1e39, has
  // no defined conversion. Values too small for a float pass and lose precision.
  if (!number || !std::isfinite(*number) || std::fabs(*number) > FLT_MAX) return std::nullopt;
  return static_cast<float>(*number);
}

}  // namespace

template <typename T>
sdk::ConfigValue BaseRemoteConfig<T>::ConfigValue() const {
  if (key.empty()) return sdk::ConfigValue();
  return sdk::Services::RemoteConfig().GetValue(key);
}

template <typename T>
template <typename Derived>
void BaseRemoteConfig<T>::DescribeKey(engine::Fields<Derived>& f) {
  f.template Property<std::string>(
      KeyFieldName, [](const Derived& d) -> const std::string& { return d.key; },
      [](Derived& d, std::string k) { d.key = std::move(k); });
}

template <typename T>
T BaseRemoteConfig<T>::ValueOr(std::optional<T> (*convert)(const sdk::ConfigValue&),
                               std::string_view typeName, std::string_view what) const {
  const sdk::ConfigValue value = ConfigValue();
  if (std::optional<T> converted = convert(value)) return *converted;
  const sdk::ConfigValue fallback =
      key.empty() ? sdk::ConfigValue() : sdk::Services::RemoteConfig().GetDefaultValue(key);
  std::optional<T> registered = convert(fallback);
  // Compares with the text reported last, so a bad value that is read repeatedly logs once. A
  // different bad text logs again, but a good read in between does not clear the memory.
  if (_reported != value.StringValue()) {
    _reported = value.StringValue();
    if (registered)
      engine::Log::ErrorF(
          "{}: the remote value of \"{}\" is \"{}\", which is not {}; using the registered default "
          "\"{}\"",
          typeName, key, value.StringValue(), what, fallback.StringValue());
    else
      engine::Log::ErrorF(
          "{}: the remote value of \"{}\" is \"{}\", which is not {}, and there is no usable "
          "registered default; using {}",
          typeName, key, value.StringValue(), what,
          convert(sdk::ConfigValue()) ? "the empty value's reading" : "zero");
  }
  if (registered) return *registered;
  return convert(sdk::ConfigValue()).value_or(T{});
}

bool BooleanRemoteConfig::Value() const {
  return ValueOr(&ToBool, "BooleanRemoteConfig", "a boolean");
}
int32_t IntegerRemoteConfig::Value() const {
  return ValueOr(&ToInt, "IntegerRemoteConfig", "a number within the 32-bit integers");
}
float FloatRemoteConfig::Value() const {
  return ValueOr(&ToFloat, "FloatRemoteConfig", "a finite 32-bit float");
}
std::string StringRemoteConfig::Value() const {
  return ConfigValue().StringValue();
}

void BooleanRemoteConfig::DescribeFields(engine::Fields<BooleanRemoteConfig>& f) {
  DescribeKey(f);
}
void IntegerRemoteConfig::DescribeFields(engine::Fields<IntegerRemoteConfig>& f) {
  DescribeKey(f);
}
void FloatRemoteConfig::DescribeFields(engine::Fields<FloatRemoteConfig>& f) {
  DescribeKey(f);
}
void StringRemoteConfig::DescribeFields(engine::Fields<StringRemoteConfig>& f) {
  DescribeKey(f);
}

// The members of BaseRemoteConfig are defined in this file, so each T needs its instantiation here
// for other files to link. DescribeKey is a template of its own, instantiated by the
// DescribeFields calls above.
template class BaseRemoteConfig<bool>;
template class BaseRemoteConfig<int32_t>;
template class BaseRemoteConfig<float>;
template class BaseRemoteConfig<std::string>;

}  // namespace WaveloSDK
