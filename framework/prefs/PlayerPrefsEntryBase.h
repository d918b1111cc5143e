#pragma once
// A typed handle on one key of the persistent store: the key, the default reported while nothing
// is stored, and the store's read and write for the type. It caches nothing: every read reads the
// store, every write writes it (when the store commits is the store's matter).
#include <functional>
#include <string>
#include <utility>

#include "engine/store/PlayerPrefs.h"

namespace Vantro::Keldra::Common::PlayerPrefsUtils {

// The stored value under `key`, or `defaultValue` when the key holds none.
template <typename T>
using PlayerPrefsGetter = std::function<T(const std::string& key, T defaultValue)>;
// Stores `value` under `key`.
template <typename T>
using PlayerPrefsSetter = std::function<void(const std::string& key, T value)>;

template <typename TValue>
class PlayerPrefsEntryBase {
 public:
  using OnValueSetDelegate = std::function<void(TValue oldValue, TValue newValue)>;

  [[nodiscard]] const std::string& Key() const { return _key; }

  // Whether the store holds any value under Key, of whatever type.
  [[nodiscard]] bool HasValue() const { return engine::PlayerPrefs::HasKey(_key); }

  // The stored value, or the default while nothing is stored.
  [[nodiscard]] TValue Value() const { return _getter(_key, _defaultValue); }

  // Stores `value`, then calls OnValueSet with the value read before (the default when nothing was
  // stored) and `value`, also when they are equal.
  void SetValue(TValue value) {
    TValue oldValue = Value();
    _setter(_key, value);
    if (OnValueSet) OnValueSet(std::move(oldValue), std::move(value));
  }

  // Removes Key from the store; OnValueSet is not called.
  void Delete() { engine::PlayerPrefs::DeleteKey(_key); }

 protected:
  // Touches nothing in the store.
  PlayerPrefsEntryBase(std::string key, PlayerPrefsGetter<TValue> getter, PlayerPrefsSetter<TValue> setter,
                       TValue defaultValue = TValue{})
      : _getter(std::move(getter)),
        _setter(std::move(setter)),
        _key(std::move(key)),
        _defaultValue(std::move(defaultValue)) {}
  ~PlayerPrefsEntryBase() = default;
  PlayerPrefsEntryBase(const PlayerPrefsEntryBase&) = default;
  PlayerPrefsEntryBase& operator=(const PlayerPrefsEntryBase&) = default;

 private:
  PlayerPrefsGetter<TValue> _getter;
  PlayerPrefsSetter<TValue> _setter;
  std::string _key;

 public:
  // Called after every write; empty unless some code sets it.
  OnValueSetDelegate OnValueSet;

 private:
  TValue _defaultValue;
};

}  // namespace Vantro::Keldra::Common::PlayerPrefsUtils
