#pragma once
// A setting the remote configuration can change after release, read through a small typed object
// that holds its remote key (stored with its owner's data as "key") and asks the service for the
// current value at every read; nothing is cached.
//
// An empty key never asks the service: the value is the empty value's reading (false, 0, 0, "").
// A value that does not convert (not a boolean; not a number; NaN; outside the type's range) is an
// error naming the key and the text, logged once for that text, and the read gives the default
// registered for the key (or the type's zero if that does not convert either). Integers are
// rounded to the nearest, halves to the even neighbour (2.5 reads as 2, 3.5 as 4).
// Read on the main thread (the service itself allows any).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/FieldsFwd.h"
#include "sdk/services/RemoteConfig.h"

namespace WaveloSDK {

template <typename T>
class BaseRemoteConfig {
 public:
  static constexpr std::string_view KeyFieldName = "key";

  BaseRemoteConfig() = default;
  explicit BaseRemoteConfig(std::string remoteKey) : key(std::move(remoteKey)) {}
  virtual ~BaseRemoteConfig() = default;
  BaseRemoteConfig(const BaseRemoteConfig&) = default;
  BaseRemoteConfig& operator=(const BaseRemoteConfig&) = default;

  [[nodiscard]] const std::string& Key() const { return key; }
  void SetKey(std::string remoteKey) { key = std::move(remoteKey); }

  // The service's value for the key; the empty value for an empty key (without asking).
  [[nodiscard]] sdk::ConfigValue ConfigValue() const;
  [[nodiscard]] virtual T Value() const = 0;

 protected:
  // The key as a stored field, for the concrete kinds' DescribeFields.
  template <typename Derived>
  static void DescribeKey(engine::Fields<Derived>& f);
  // `converted` of the service's value, else (with the error) of the registered default.
  // `typeName` and `what` name the kind in the error ("IntegerRemoteConfig", "a 32-bit integer").
  [[nodiscard]] T ValueOr(std::optional<T> (*convert)(const sdk::ConfigValue&), std::string_view typeName,
                          std::string_view what) const;

  std::string key;

 private:
  mutable std::string _reported;  // the text last reported as not converting
};

class BooleanRemoteConfig final : public BaseRemoteConfig<bool> {
 public:
  using BaseRemoteConfig::BaseRemoteConfig;
  [[nodiscard]] bool Value() const override;
  static void DescribeFields(engine::Fields<BooleanRemoteConfig>& f);
};

class IntegerRemoteConfig final : public BaseRemoteConfig<int32_t> {
 public:
  using BaseRemoteConfig::BaseRemoteConfig;
  [[nodiscard]] int32_t Value() const override;
  static void DescribeFields(engine::Fields<IntegerRemoteConfig>& f);
};

class FloatRemoteConfig final : public BaseRemoteConfig<float> {
 public:
  using BaseRemoteConfig::BaseRemoteConfig;
  [[nodiscard]] float Value() const override;
  static void DescribeFields(engine::Fields<FloatRemoteConfig>& f);
};

class StringRemoteConfig final : public BaseRemoteConfig<std::string> {
 public:
  using BaseRemoteConfig::BaseRemoteConfig;
  [[nodiscard]] std::string Value() const override;
  static void DescribeFields(engine::Fields<StringRemoteConfig>& f);
};

}  // namespace WaveloSDK
